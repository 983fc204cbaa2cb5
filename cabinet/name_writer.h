// SPDX-License-Identifier: GPL-2.0-or-later
// The one way a player's name or a typed file name is shown on the cabinet.
#pragma once

#include <string_view>

// Writes the text at the cursor, each code as its glyph except the console's control codes
// (7, 8, 10 and 13), which are shown as "?": a name never rings or moves the cursor.
void writeName(std::string_view name);
// The 16 positions of playerName through writeName, at the cursor; code 0 shows blank.
void writePlayerName();
