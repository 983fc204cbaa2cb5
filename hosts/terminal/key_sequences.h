// SPDX-License-Identifier: GPL-2.0-or-later
// The escape sequences of the function, cursor and keypad keys: those of the common terminals
// (xterm, rxvt, the VT220 family, the Linux console, screen and tmux), and those the terminal's
// own terminfo entry names, with the PC keys they stand for (platform/pc_keys.h).
#pragma once

#include <string_view>

#include "platform/pc_keys.h"

// The PC key of a whole escape sequence (without modifiers, but Shift+Tab's own); a key of none
// when it is none of the known ones.
KeyEvent findKeySequence(std::string_view sequence);

// Adds the key sequences of the terminal's terminfo entry (after setupterm or newterm); they are
// looked up before the common ones.
void registerKeySequences();
