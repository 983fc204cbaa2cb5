// SPDX-License-Identifier: GPL-2.0-or-later
// The text mode's raster: cell geometry, the ninth column, the colours of each attribute nibble
// and the blink phase, on a font built here whose glyphs light one known pixel pattern.
#include <gtest/gtest.h>

#include <memory>

#include "hosts/vga/palette.h"
#include "hosts/vga/raster.h"

namespace {

// Every glyph but the blank lights its top row's eighth column and, in its row code % 16, the first.
Font testFont() {
    Font font;
    for (int code = 0; code < glyphCount; ++code) {
        if (code == ' ') continue;
        font.glyphs[code][0] = 0x01;
        font.glyphs[code][code % 16] |= 0x80;
    }
    return font;
}

struct Raster {
    std::unique_ptr<std::array<std::uint8_t, rasterBytes>> pixels = std::make_unique<std::array<std::uint8_t, rasterBytes>>();
    Rgb at(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * rasterWidth + x) * 3;
        return {(*pixels)[i], (*pixels)[i + 1], (*pixels)[i + 2]};
    }
};

Raster draw(const VideoPage& page, bool blinkShown) {
    Raster raster;
    rasterizePage(page, testFont(), blinkShown, *raster.pixels);
    return raster;
}

TEST(Raster, TheNinthColumnRepeatsTheEighthOnlyForTheLineDrawingCodes) {
    struct Case {
        std::uint8_t code;
        bool repeats;
    } cases[] = {{191, false}, {192, true}, {196, true}, {223, true}, {224, false}, {'A', false}, {1, false}};
    for (const Case& c : cases) {
        VideoPage page;
        page.cells[3][10] = {c.code, 0x1E};  // yellow on blue
        Raster raster = draw(page, true);
        int left = 10 * cellWidth, top = 3 * glyphHeight;
        EXPECT_EQ(raster.at(left + 7, top), vgaRgb[14]) << int(c.code);
        EXPECT_EQ(raster.at(left + 8, top), c.repeats ? vgaRgb[14] : vgaRgb[1]) << int(c.code);
        EXPECT_EQ(raster.at(left + 8, top + 1), vgaRgb[1]) << int(c.code);  // an unlit eighth column stays unlit
        EXPECT_EQ(raster.at(left, top + c.code % 16), vgaRgb[14]) << int(c.code);  // the cell's own glyph
        EXPECT_EQ(raster.at(left + 9, top), vgaRgb[0]) << int(c.code);  // the next cell is its own
    }
}

TEST(Raster, EveryCellHasItsPlaceAndItsColours) {
    VideoPage page;
    for (int row = 0; row < videoRows; ++row)
        for (int column = 0; column < videoColumns; ++column)
            page.cells[row][column] = {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>((row * 80 + column) % 128)};
    Raster raster = draw(page, true);
    for (int row = 0; row < videoRows; ++row) {
        for (int column = 0; column < videoColumns; ++column) {
            int attribute = (row * 80 + column) % 128;
            int x = column * cellWidth, y = row * glyphHeight;
            ASSERT_EQ(raster.at(x, y + row % 16), vgaRgb[attribute & 0x0F]) << row << "," << column;
            ASSERT_EQ(raster.at(x + 4, y + 8), vgaRgb[attribute >> 4]) << row << "," << column;
        }
    }
}

TEST(Raster, ABlinkingCellShowsOnlyItsBackgroundInTheHiddenPhase) {
    VideoPage page;
    page.cells[0][0] = {'A', 0xCE};  // blinking yellow on red: the bit 7 is blink, not a bright background
    page.cells[0][1] = {'A', 0x4E};  // the same, not blinking
    for (bool shown : {true, false}) {
        Raster raster = draw(page, shown);
        EXPECT_EQ(raster.at(7, 0), shown ? vgaRgb[14] : vgaRgb[4]);
        EXPECT_EQ(raster.at(1, 0), vgaRgb[4]);
        EXPECT_EQ(raster.at(cellWidth + 7, 0), vgaRgb[14]);
    }
}

// The 8-dot mode keeps each cell's eight glyph columns and leaves out the ninth, even where it
// repeats the eighth: a box line's cell is followed at once by the next cell's own pixels.
TEST(Raster, TheEightDotScreenIsEachCellsGlyphColumnsSideBySide) {
    VideoPage page;
    page.cells[5][0] = {196, 0x1E};  // a line-drawing code, yellow on blue: its ninth column is lit
    page.cells[5][1] = {' ', 0x40};  // a blank on red
    page.cells[5][79] = {'A', 0x2F};  // the last cell, white on green
    Raster raster = draw(page, true);
    auto narrowed = std::make_unique<std::array<std::uint8_t, eightDotRasterBytes>>();
    narrowToEightDotCells(*raster.pixels, *narrowed);
    auto at = [&](int x, int y) {
        std::size_t i = (static_cast<std::size_t>(y) * eightDotRasterWidth + x) * 3;
        return Rgb{(*narrowed)[i], (*narrowed)[i + 1], (*narrowed)[i + 2]};
    };
    int top = 5 * glyphHeight;
    for (int y = top; y < top + glyphHeight; ++y) {
        for (int column : {0, 1, 79}) {
            for (int x = 0; x < eightDotCellWidth; ++x)
                ASSERT_EQ(at(column * eightDotCellWidth + x, y), raster.at(column * cellWidth + x, y)) << column << ": " << x << "," << y;
        }
    }
    EXPECT_EQ(at(8, top), vgaRgb[4]) << "the ninth column of the line's cell was kept";
    EXPECT_EQ(at(eightDotRasterWidth - 1, rasterHeight - 1), raster.at(rasterWidth - 2, rasterHeight - 1));
}

}  // namespace
