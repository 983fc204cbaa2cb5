// SPDX-License-Identifier: GPL-2.0-or-later
// The payout legend as the cabinet shows it: each entry's place, its text, and the outcome code
// that lights it.
#pragma once

#include <string>
#include <vector>

struct LegendEntry {
    int column, row;
    std::string text;  // UTF-8, one character a cell
    int code;          // the outcome that lights this entry
};

inline const std::vector<LegendEntry>& legendEntries() {
    static const std::vector<LegendEntry> entries = {
        {3, 17, "$$$- 10x", 0}, {13, 17, "$$*- 3x", 10},  {23, 17, "$**-1x", 20},
        {3, 18, "☺☺☺- 9x", 1},  {13, 18, "☺☺*-1/2x", 11}, {23, 18, "$☺☺-2x", 21},
        {3, 19, "☻☻☻- 8x", 2},  {13, 19, "☻☻*-1/2x", 12}, {23, 19, "$☻☻-2x", 22},
        {3, 20, "♥♥♥- 7x", 3},  {13, 20, "♥♥*-1/2x", 13}, {23, 20, "$♥♥-2x", 23},
        {3, 21, "♦♦♦- 6x", 4},  {13, 21, "♦♦*-1/2x", 14}, {23, 21, "$♦♦-2x", 24},
        {3, 22, "♣♣♣- 5x", 5},  {13, 22, "♣♣*-1/2x", 15}, {23, 22, "$♣♣-2x", 25},
        {3, 23, "♠♠♠- 4x", 6},  {13, 23, "♠♠*-1/2x", 16}, {23, 23, "$♠♠-2x", 26},
    };
    return entries;
}
