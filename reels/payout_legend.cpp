// SPDX-License-Identifier: GPL-2.0-or-later
// The payout legend: 21 entries in three columns (3, 13, 23) and seven rows (17-23), each a
// combination and what it pays; the entry of the given outcome code is lit, blinking light green.
#include "reels/payout_legend.h"

#include "console/colours.h"
#include "console/text_page.h"
#include "platform/console.h"

namespace {

constexpr std::uint8_t normalColor = lightCyan;
constexpr std::uint8_t litColor = blinking(lightGreen);

void writeGlyphs(std::uint8_t glyph, int count) {
    for (int i = 0; i < count; ++i) writeChar(glyph);
}

// Places one entry in its colour: lit when it is the entry of the outcome; back to normal after.
template <typename WriteEntry>
void drawEntry(std::int16_t outcome, std::int16_t code, std::uint8_t column, std::uint8_t row, WriteEntry writeEntry) {
    bool lit = outcome == code;
    if (lit) pageTextColor(litColor);
    pageGotoXY(column, row);
    writeEntry();
    if (lit) pageTextColor(normalColor);
}

}  // namespace

// Rows 18-23 (glyphs 1-6) first, each left to right, then the "$" row 17.
void drawPayoutTable(std::int16_t outcome) {
    pageTextColor(normalColor);
    for (std::uint8_t glyph = 1; glyph <= 6; ++glyph) {
        auto row = static_cast<std::uint8_t>(17 + glyph);
        drawEntry(outcome, glyph, 3, row, [&] {
            writeGlyphs(glyph, 3);
            writeText("- ");
            writeNumber(10 - glyph);
            writeText("x");
        });
        drawEntry(outcome, 10 + glyph, 13, row, [&] {
            writeGlyphs(glyph, 2);
            writeText("*-1/2x");
        });
        drawEntry(outcome, 20 + glyph, 23, row, [&] {
            writeText("$");
            writeGlyphs(glyph, 2);
            writeText("-2x");
        });
    }
    drawEntry(outcome, 0, 3, 17, [] { writeText("$$$- 10x"); });
    drawEntry(outcome, 10, 13, 17, [] { writeText("$$*- 3x"); });
    drawEntry(outcome, 20, 23, 17, [] { writeText("$**-1x"); });
}
