// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/raster.h"

#include <algorithm>

#include "platform/blink.h"
#include "platform/palette.h"

namespace {

// Turns a page of text cells into rows of pixels, three bytes each in red, green, blue order.
// rasterizePage settles a cell's blink state first, then draws it through cellPixelLit, which
// widens the glyph to the cell. narrowToEightDotCells works on finished pixels and needs no font.
constexpr bool repeatsEighthColumn(std::uint8_t character) { return character >= 192 && character <= 223; }

void putPixel(std::span<std::uint8_t, rasterBytes> pixels, int x, int y, const Rgb& colour) {
    // Both x and y must lie inside the raster: an x past the right edge lands in the next row.
    std::size_t at = (static_cast<std::size_t>(y) * rasterWidth + static_cast<std::size_t>(x)) * 3;
    pixels[at] = static_cast<std::uint8_t>(colour.red);
    pixels[at + 1] = static_cast<std::uint8_t>(colour.green);
    pixels[at + 2] = static_cast<std::uint8_t>(colour.blue);
}

void rasterizeCell(VideoCell cell, const Font& font, int left, int top, std::span<std::uint8_t, rasterBytes> pixels) {
    const Rgb& foreground = vgaRgb[cell.attribute & 0x0F];
    // The top attribute bit picks no colour here: 0x1E and 0x9E both give 14 on 1.
    const Rgb& background = vgaRgb[(cell.attribute >> 4) & 0x07];
    for (int row = 0; row < glyphHeight; ++row) {
        for (int column = 0; column < cellWidth; ++column) {
            bool lit = cellPixelLit(font, cell.character, row, column);
            putPixel(pixels, left + column, top + row, lit ? foreground : background);
        }
    }
}

}  // namespace

bool cellPixelLit(const Font& font, std::uint8_t character, int row, int column) {
    const Glyph& glyph = font.glyphs[character];
    if (column < glyphWidth) return glyphPixel(glyph, row, column);
    // Codes 192 to 223 carry their last column on, so horizontal lines join across cells; others
    // show background.
    return repeatsEighthColumn(character) && glyphPixel(glyph, row, glyphWidth - 1);
}

void rasterizePage(const VideoPage& page, const Font& font, bool blinkShown, std::span<std::uint8_t, rasterBytes> pixels) {
    for (int row = 0; row < videoRows; ++row) {
        for (int column = 0; column < videoColumns; ++column) {
            VideoCell cell = visibleCell(page.cells[row][column], blinkShown);
            rasterizeCell(cell, font, column * cellWidth, row * glyphHeight, pixels);
        }
    }
}

void narrowToEightDotCells(std::span<const std::uint8_t, rasterBytes> pixels, std::span<std::uint8_t, eightDotRasterBytes> narrowed) {
    constexpr std::size_t cellBytes = cellWidth * 3, keptBytes = eightDotCellWidth * 3;
    auto to = narrowed.begin();
    // The step must reach the end exactly, so rasterBytes has to be a multiple of cellBytes.
    for (auto cell = pixels.begin(); cell != pixels.end(); cell += cellBytes) to = std::copy_n(cell, keptBytes, to);
}
