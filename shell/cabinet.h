// The cabinet: the fixed picture of the slot machine, drawn once at start-up, and the purse box
// and emblems that the help viewer redraws after it has used the upper field.
#pragma once

#include <cstdint>
#include <string_view>

// The sound indicator in its sound-on form at columns 75-77 of the key bar: two notes around a
// code-0 cell, yellow on light grey.
inline constexpr std::string_view soundIndicatorOn{"\x0E\x00\x0E", 3};

// Draws the whole cabinet on a screen cleared to white-on-blue blanks; leaves light cyan on blue.
void drawCabinet();
// Blanks the message line, columns 31-60 of row 17, in the current colour.
void blankMessageLine();
// The double-line frame of the purse box (columns 30-50, rows 4-8), in the current colour.
void drawPurseBox();
// One "$" emblem at columns dx+5 to dx+10, rows dy+5 to dy+9, in the current colour; the cells
// the figure leaves open keep what was there.
void drawEmblem(std::int16_t dx, std::int16_t dy);
