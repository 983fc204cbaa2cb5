// SPDX-License-Identifier: GPL-2.0-or-later
// The notice a terminal shows in place of the game while it is smaller than the game's screen.
#pragma once

#include <string>

// The notice for a terminal of this many columns and lines, in the chosen language and in code
// page 866: "Увеличьте окно терминала до 80 x 25 (сейчас 60 x 20)".
std::string sizeNotice(int columns, int lines);
