// SPDX-License-Identifier: GPL-2.0-or-later
// The cabinet: the fixed picture of the slot machine, drawn once at start-up, and the parts of it
// that the round and the commands draw again: the message line, the purse box and the emblems.
#pragma once

#include <cstdint>

// Draws the whole cabinet on a screen cleared to white-on-blue blanks; leaves light cyan on blue.
void drawCabinet();
// Blanks the message line, columns 31-60 of row 17, in the current colour.
void blankMessageLine();
// The double-line frame of the purse box (columns 30-50, rows 4-8), in the current colour.
void drawPurseBox();
// One "$" emblem at columns dx+5 to dx+10, rows dy+5 to dy+9, in the current colour; the cells
// the figure leaves open keep what was there.
void drawEmblem(std::int16_t dx, std::int16_t dy);
