// SPDX-License-Identifier: GPL-2.0-or-later
// What an 80 x 25 terminal shows after the bytes a program wrote to it: the characters of every
// cell (no colours), moved by the control and escape sequences ncursesw sends to an xterm-256color
// terminal. Sequences it does not know are counted, so a reader of the screen can tell when the
// picture may be wrong.
#pragma once

#include <string>
#include <string_view>

constexpr int screenColumns = 80;
constexpr int screenRows = 25;

struct ScreenModel {
    char32_t cells[screenRows][screenColumns];
    int row = 0, column = 0;  // the cursor, 0-based
    int savedRow = 0, savedColumn = 0;
    bool wrapPending = false;  // a character went into the last column: the next one wraps
    int scrollTop = 0, scrollBottom = screenRows - 1;
    char32_t lastCharacter = U' ';
    std::string unfinished;  // a sequence or UTF-8 character split between two reads
    int unknownSequences = 0;
    std::string firstUnknown;
};

void clearScreenModel(ScreenModel& screen);
void feedScreen(ScreenModel& screen, std::string_view bytes);

char32_t cellAt(const ScreenModel& screen, int column, int row);  // 1-based, as the game counts
// The cells of a row from column first to last (1-based, inclusive) as UTF-8.
std::string rowText(const ScreenModel& screen, int row, int first = 1, int last = screenColumns);
