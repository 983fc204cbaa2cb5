// SPDX-License-Identifier: GPL-2.0-or-later
// The text page console: per page a colour attribute, a cursor shape and a window, kept in its
// own records and passed to the video BIOS; for page 0 colour and window changes also go to the
// platform console. Positions are 1-based; out-of-range pages, positions and windows are ignored.
#pragma once

#include <cstdint>

struct PageState {
    std::uint8_t attribute = 7;
    std::uint8_t cursorStart = 6;
    std::uint8_t cursorEnd = 7;
    std::uint8_t cursorVisible = 1;
    std::uint8_t left = 0;
    std::uint8_t top = 0;
    std::uint8_t right = 79;
    std::uint8_t bottom = 24;
};

inline constexpr std::uint8_t highestPage = 3;
inline constexpr std::uint8_t screenColumns = 80;
inline constexpr std::uint8_t screenRows = 25;

extern PageState pageStates[8];
extern std::uint8_t currentPage;

void pageHideCursor();
void pageGetCursor(std::uint8_t page, std::uint8_t& column, std::uint8_t& row, std::uint8_t& startLine,
                   std::uint8_t& endLine);
void pageSetCursor(std::uint8_t page, std::uint8_t column, std::uint8_t row);
void pageClearWindow();
void pageGotoXY(std::uint8_t x, std::uint8_t y);
void pageTextColor(std::uint8_t color);
void pageTextBackground(std::uint8_t color);
std::uint8_t pageWhereX();
std::uint8_t pageWhereY();
void pageWindow(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2);

void resetPageStates();
