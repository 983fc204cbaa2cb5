// The escape sequences of the function, cursor and keypad keys: those of the common terminals
// (xterm, rxvt, the VT220 family, the Linux console, screen and tmux), and those the terminal's
// own terminfo entry names, with the PC keys they stand for.
#pragma once

#include <cstdint>
#include <string_view>

struct PcKey {
    std::uint8_t character;
    std::uint8_t scanCode;
};

// The PC key of a whole escape sequence, nullptr when it is none of the known ones.
const PcKey* findKeySequence(std::string_view sequence);

// Adds the key sequences of the terminal's terminfo entry (after setupterm or newterm); they are
// looked up before the common ones.
void registerKeySequences();
