// SPDX-License-Identifier: GPL-2.0-or-later
// The payout legend: its 21 entries in place, nothing written around them, and the one entry of
// the outcome code lit in blinking light green.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/text_page.h"
#include "fresh_game.h"
#include "platform/console.h"
#include "hosts/headless/headless_host.h"
#include "reels/payout_legend.h"
#include "tests/support/headless_screen.h"
#include "tests/support/payout_legend_entries.h"
#include "tests/support/utf8_cells.h"

namespace {

const LegendEntry* entryAt(int column, int row) {
    for (const LegendEntry& entry : legendEntries())
        if (entry.row == row && column >= entry.column && column < entry.column + cellsOf(entry.text)) return &entry;
    return nullptr;
}

constexpr std::uint8_t normalOnBlue = 0x1B;  // light cyan on blue
constexpr std::uint8_t litOnBlue = 0x9A;     // light green on blue, blinking
constexpr std::uint8_t markerOnBlue = 0x1E;  // yellow on blue: the panel as filled before the draw

class PayoutLegend : public ::testing::Test {
protected:
    // The legend panel filled with a marker, on the cabinet's blue.
    void SetUp() override {
        resetGame();
        pageTextBackground(1);
        pageTextColor(14);
        for (std::uint8_t row = 16; row <= 24; ++row) {
            pageGotoXY(1, row);
            writeText(std::string(30, '#'));
        }
    }
};

TEST_F(PayoutLegend, drawsAll21EntriesInPlaceAndNothingAroundThem) {
    drawPayoutTable(100);
    EXPECT_EQ(screenRegion(1, 16, 30, 9),
              "##############################\n"
              "##$$$- 10x##$$*- 3x###$**-1x##\n"
              "##☺☺☺- 9x###☺☺*-1/2x##$☺☺-2x##\n"
              "##☻☻☻- 8x###☻☻*-1/2x##$☻☻-2x##\n"
              "##♥♥♥- 7x###♥♥*-1/2x##$♥♥-2x##\n"
              "##♦♦♦- 6x###♦♦*-1/2x##$♦♦-2x##\n"
              "##♣♣♣- 5x###♣♣*-1/2x##$♣♣-2x##\n"
              "##♠♠♠- 4x###♠♠*-1/2x##$♠♠-2x##\n"
              "##############################\n");
    for (int row = 16; row <= 24; ++row)
        for (int column = 1; column <= 30; ++column) {
            if (entryAt(column, row)) {
                EXPECT_EQ(attributeAt(column, row), normalOnBlue) << column << "," << row;
            } else {
                EXPECT_EQ(attributeAt(column, row), markerOnBlue) << column << "," << row;
            }
        }
}

// Each code lights its one entry; the entry lit by the call before goes back to normal.
TEST_F(PayoutLegend, lightsOnlyTheEntryOfTheOutcome) {
    std::vector<int> codes{100, -1, 7, 17, 27, 30, 50, -32768, 32767};
    for (int code = 0; code <= 26; ++code) codes.push_back(code);
    int previous = 26;
    for (int code : codes) {
        drawPayoutTable(static_cast<std::int16_t>(previous));
        drawPayoutTable(static_cast<std::int16_t>(code));
        for (const LegendEntry& entry : legendEntries()) {
            bool shouldBeLit = entry.code == code;
            for (int column = entry.column; column < entry.column + cellsOf(entry.text); ++column)
                EXPECT_EQ(attributeAt(column, entry.row), shouldBeLit ? litOnBlue : normalOnBlue)
                    << "code " << code << " at " << column << "," << entry.row;
            EXPECT_EQ(screenText(entry.column, entry.row, cellsOf(entry.text)), entry.text) << "code " << code;
        }
        EXPECT_EQ(consoleAttribute(), normalOnBlue) << "code " << code;
        EXPECT_EQ(pageStates[0].attribute, normalOnBlue) << "code " << code;
        previous = code;
    }
}

}  // namespace
