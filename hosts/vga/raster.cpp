// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/vga/raster.h"

#include <algorithm>

#include "hosts/shared/blink.h"
#include "hosts/vga/palette.h"

namespace {

// In the VGA's code page these are line-drawing characters and blocks; repeating their last column
// lets horizontal strokes join across the gap between cells.
constexpr bool repeatsEighthColumn(std::uint8_t character) { return character >= 192 && character <= 223; }

void putPixel(std::span<std::uint8_t, rasterBytes> pixels, int x, int y, const Rgb& colour) {
    std::size_t at = (static_cast<std::size_t>(y) * rasterWidth + static_cast<std::size_t>(x)) * 3;
    pixels[at] = static_cast<std::uint8_t>(colour.red);
    pixels[at + 1] = static_cast<std::uint8_t>(colour.green);
    pixels[at + 2] = static_cast<std::uint8_t>(colour.blue);
}

}  // namespace

bool cellPixelLit(const Font& font, std::uint8_t character, int row, int column) {
    const Glyph& glyph = font.glyphs[character];
    if (column < glyphWidth) return glyphPixel(glyph, row, column);
    // Columns past the glyph's eight have no bits in the font: they copy column 7 for the
    // characters above and stay background for the others.
    return repeatsEighthColumn(character) && glyphPixel(glyph, row, glyphWidth - 1);
}

void rasterizePage(const VideoPage& page, const Font& font, bool blinkShown,
                   std::span<std::uint8_t, rasterBytes> pixels) {
    for (int row = 0; row < videoRows; ++row) {
        for (int column = 0; column < videoColumns; ++column) {
            // The blink phase has to be applied here, as rasterizeCell takes no phase and ignores
            // the attribute's top bit.
            rasterizeCell(visibleCell(page.cells[row][column], blinkShown), font, row, column, pixels);
        }
    }
}

void rasterizeCell(VideoCell cell, const Font& font, int row, int column, std::span<std::uint8_t, rasterBytes> pixels) {
    const Rgb& foreground = vgaRgb[cell.attribute & 0x0F];
    // Three bits only, as bit 7 is not part of the colour: attribute 0x1E gives foreground 14 on
    // background 1, and 0x9E gives the same pair.
    const Rgb& background = vgaRgb[(cell.attribute >> 4) & 0x07];
    int left = column * cellWidth, top = row * glyphHeight;
    for (int y = 0; y < glyphHeight; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            bool lit = cellPixelLit(font, cell.character, y, x);
            // Unlit pixels are written as well, so a cell fully replaces what was drawn there
            // before.
            putPixel(pixels, left + x, top + y, lit ? foreground : background);
        }
    }
}

void rasterizeChanges(const ScreenTracker& tracker, const ScreenChanges& changes, const Font& font,
                      std::span<std::uint8_t, rasterBytes> pixels) {
    for (int index = 0; index < changes.rectCount; ++index) {
        const CellRect& rect = changes.rects[index];
        for (int row = rect.row; row < rect.row + rect.rows; ++row) {
            for (int column = rect.column; column < rect.column + rect.columns; ++column) {
                // Only cells inside the rectangles are written, so the buffer must still hold the
                // previous picture. The tracker's cells are drawn as they stand, without the
                // visibleCell step of rasterizePage.
                rasterizeCell(tracker.presented[row][column], font, row, column, pixels);
            }
        }
    }
}

void narrowToEightDotCells(std::span<const std::uint8_t, rasterBytes> pixels,
                           std::span<std::uint8_t, eightDotRasterBytes> narrowed) {
    constexpr std::size_t cellBytes = cellWidth * 3, keptBytes = eightDotCellWidth * 3;
    auto to = narrowed.begin();
    // Each step copies one cell's slice of a single pixel row and skips its remaining dots. A
    // pixel row is a whole number of cells, so the walk runs from row to row without special
    // handling and meets the end exactly.
    for (auto cell = pixels.begin(); cell != pixels.end(); cell += cellBytes) to = std::copy_n(cell, keptBytes, to);
}
