// SPDX-License-Identifier: GPL-2.0-or-later
// The cabinet on the headless host: the whole screen it draws against the game's start screen,
// the cells that show as blanks but hold other codes, and the purse box and emblem as operations
// of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cabinet/cabinet.h"
#include "console/text_page.h"
#include "fresh_game.h"
#include "platform/console.h"
#include "hosts/headless/headless_host.h"
#include "tests/support/headless_screen.h"

namespace {

void clearToWhiteOnBlue() {
    resetGame();
    pageHideCursor();
    pageTextColor(15);
    pageTextBackground(1);
    pageClearWindow();
}

class Cabinet : public ::testing::Test {
protected:
    void SetUp() override {
        clearToWhiteOnBlue();
        drawCabinet();
    }
};

// The start screen is the cabinet and the shell's name prompt and field, (32,19) to (60,19).
TEST_F(Cabinet, IsTheStartScreenAroundTheNamePrompt) {
    const ScreenRows start = readScreenRows(CABINET_START_GOLDEN);
    const ScreenRows shown = headlessScreenRows();
    struct Region {
        int column, row, width, height;
    } const regions[] = {{1, 1, 80, 18}, {1, 19, 31, 1}, {61, 19, 20, 1}, {1, 20, 80, 6}};
    struct Layer {
        const char* name;
        std::vector<std::string> ScreenRows::*rows;
    } const layers[] = {{"text", &ScreenRows::text},
                        {"foreground", &ScreenRows::foreground},
                        {"background", &ScreenRows::background},
                        {"blink", &ScreenRows::blink}};
    for (const Region& region : regions) {
        for (const Layer& layer : layers) {
            EXPECT_EQ(regionOf(shown.*layer.rows, region.column, region.row, region.width, region.height),
                      regionOf(start.*layer.rows, region.column, region.row, region.width, region.height))
                << layer.name << " from (" << region.column << "," << region.row << ")";
        }
    }
}

// Blank on the screen, but the sound indicator's middle is code 0, and the emblem's open cells
// are the blanks the clear left.
TEST_F(Cabinet, CellsThatShowAsBlanksHoldTheirOwnCodes) {
    struct CellCode {
        int column, row, code;
    } const cells[] = {{76, 25, 0}, {13, 5, ' '}, {12, 7, ' '}, {64, 5, ' '}, {63, 7, ' '}};
    for (const CellCode& cell : cells)
        EXPECT_EQ(characterAt(cell.column, cell.row), cell.code) << cell.column << "," << cell.row;
}

TEST_F(Cabinet, LeavesLightCyanOnBlue) {
    EXPECT_EQ(consoleAttribute(), 0x1B);
    EXPECT_EQ(pageStates[0].attribute, 0x1B);
}

// A small area filled with "#" in light red, to see which cells an operation writes.
void fillArea(int x1, int y1, int x2, int y2) {
    pageTextColor(12);
    for (int y = y1; y <= y2; ++y) {
        pageGotoXY(static_cast<std::uint8_t>(x1), static_cast<std::uint8_t>(y));
        for (int x = x1; x <= x2; ++x) writeChar('#');
    }
}

TEST(CabinetParts, EmblemWritesItsFigureInTheCurrentColourAndKeepsTheOpenCells) {
    clearToWhiteOnBlue();
    fillArea(4, 4, 11, 10);
    pageTextColor(13);
    drawEmblem(0, 0);
    EXPECT_EQ(screenRegion(4, 4, 8, 7),
              "########\n"
              "#┌─┼┼─┐#\n"
              "#│#││###\n"
              "#└─┼┼─┐#\n"
              "###││#│#\n"
              "#└─┼┼─┘#\n"
              "########\n");
    for (int row = 0; row < 5; ++row) {
        for (int column = 5; column <= 10; ++column) {
            bool open = characterAt(column, 5 + row) == '#';
            EXPECT_EQ(attributeAt(column, 5 + row), open ? 0x1C : 0x1D) << column << "," << 5 + row;
        }
    }
}

TEST(CabinetParts, PurseBoxWritesOnlyItsFrameInTheCurrentColour) {
    clearToWhiteOnBlue();
    fillArea(29, 3, 51, 9);
    pageTextColor(11);
    drawPurseBox();
    EXPECT_EQ(screenRegion(29, 3, 23, 7),
              "#######################\n"
              "#╔═══════════════════╗#\n"
              "#║###################║#\n"
              "#╟───────────────────╢#\n"
              "#║###################║#\n"
              "#╚═══════════════════╝#\n"
              "#######################\n");
    EXPECT_EQ(attributeAt(30, 4), 0x1B);
    EXPECT_EQ(attributeAt(50, 8), 0x1B);
    EXPECT_EQ(attributeAt(40, 5), 0x1C);
}

}  // namespace
