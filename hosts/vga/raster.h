// SPDX-License-Identifier: GPL-2.0-or-later
// Page 0 of the video memory as a VGA adapter showed it in the 80 x 25 text mode: 720 x 400
// pixels, cells of 9 x 16 with the font's 8 columns and a ninth that repeats the eighth for the
// line-drawing codes 192-223 (so box lines join) and is background for every other code; the
// sixteen VGA colours; blinking cells in the phase given; no cursor.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "hosts/vga/font.h"
#include "hosts/shared/screen_tracker.h"
#include "platform/video.h"

inline constexpr int cellWidth = 9;
inline constexpr int rasterWidth = videoColumns * cellWidth;  // 720
inline constexpr int rasterHeight = videoRows * glyphHeight;  // 400
inline constexpr std::size_t rasterBytes = std::size_t{rasterWidth} * rasterHeight * 3;

// Whether the cell's pixel (0-8 across, 0-15 down) shows the foreground.
bool cellPixelLit(const Font& font, std::uint8_t character, int row, int column);

// One cell as it shows (its blink already resolved) at its place in the pixels.
void rasterizeCell(VideoCell cell, const Font& font, int row, int column, std::span<std::uint8_t, rasterBytes> pixels);

// The cells a present changes, as the tracker recorded them presented.
void rasterizeChanges(const ScreenTracker& tracker, const ScreenChanges& changes, const Font& font,
                      std::span<std::uint8_t, rasterBytes> pixels);

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};
constexpr PixelRect pixelRectOf(const CellRect& cells) {
    return {cells.column * cellWidth, cells.row * glyphHeight, cells.columns * cellWidth, cells.rows * glyphHeight};
}

// Pixels row by row from the top left, three bytes each: red, green, blue.
void rasterizePage(const VideoPage& page, const Font& font, bool blinkShown,
                   std::span<std::uint8_t, rasterBytes> pixels);

// The same screen in the VGA's 8-dot text mode, 640 x 400 for a display too narrow for 720: each
// cell shows only the glyph's eight columns, so the ninth of each cell is left out.
inline constexpr int eightDotCellWidth = 8;
inline constexpr int eightDotRasterWidth = videoColumns * eightDotCellWidth;  // 640
inline constexpr std::size_t eightDotRasterBytes = std::size_t{eightDotRasterWidth} * rasterHeight * 3;
void narrowToEightDotCells(std::span<const std::uint8_t, rasterBytes> pixels,
                           std::span<std::uint8_t, eightDotRasterBytes> narrowed);
