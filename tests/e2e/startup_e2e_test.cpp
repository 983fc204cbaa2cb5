// SPDX-License-Identifier: GPL-2.0-or-later
// The game as a player first meets it in a real terminal: the cabinet on blue, its colours as
// the VGA shows them, no cursor, the blinking name prompt, and Cyrillic typed in UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "tmux_harness.h"
#include "tmux_steps.h"

namespace {

// The 256-colour palette, and the 8 ANSI colours with bold for the bright ones.
class FoundationStartup : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Terminals, FoundationStartup, testing::Values("tmux-256color", "xterm"));

TEST_P(FoundationStartup, ShowsTheCabinetOnBlueWithoutACursor) {
    TmuxGame game({std::string("TERM=") + GetParam()});
    ASSERT_TRUE(game.waitForText(32, 19, "Ваше имя : ", 10s));
    EXPECT_FALSE(game.cursorVisible());
    EXPECT_TRUE(game.blinks(32, 19)) << "the name prompt does not blink";
    game.sendText("Иван");
    ASSERT_TRUE(game.waitForText(43, 19, "Иван")) << "typed: " << game.text(43, 19, 16);
    game.sendKeys("Enter");
    ASSERT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000", 10s));
    EXPECT_FALSE(game.cursorVisible());

    // xterm erases with the background colour, and ncursesw clears the last cell that way, but
    // tmux's capture leaves erased cells out; on tmux-256color every cell is written.
    bool lastCellErased = std::string(GetParam()) == "xterm";
    auto screen = game.screenCells();
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            bool keyBar = row == 24 && column >= 1 && column <= 78;
            if (lastCellErased && row == 24 && column == 79) continue;
            EXPECT_EQ(screen[row][column].background, keyBar ? 7 : 1) << "at " << column + 1 << "," << row + 1;
        }
    }

    struct Expected {
        int column, row;
        const char* glyph;
        int foreground, background;
    };
    const Expected colours[] = {
        {1, 1, "╔", 7, 1},     // light grey frame
        {27, 2, "A", 14, 1},   // yellow credit line
        {30, 4, "╔", 11, 1},   // light cyan purse box
        {31, 5, "В", 10, 1},   // light green money line
        {3, 25, "F", 4, 7},    // red key on the grey key bar
        {6, 25, "С", 0, 7},    // black label
        {75, 25, "♫", 14, 7},  // yellow sound indicator
    };
    for (const Expected& cell : colours) {
        const ScreenCell& shown = screen[cell.row - 1][cell.column - 1];
        EXPECT_EQ(shown.glyph, cell.glyph) << "at " << cell.column << "," << cell.row;
        EXPECT_EQ(shown.foreground, cell.foreground) << "at " << cell.column << "," << cell.row;
        EXPECT_EQ(shown.background, cell.background) << "at " << cell.column << "," << cell.row;
    }
}

// Ctrl-J and Ctrl-G typed into the name are kept in it but shown as "?": the echo stays on the
// name line and the cabinet stays where it is.
TEST(FoundationStartupName, ControlKeysInTheNameMoveNothing) {
    TmuxGame game;
    ASSERT_TRUE(game.waitForText(32, 19, "Ваше имя : ", 10s));
    game.sendText("A");
    for (int i = 0; i < 7; ++i) game.sendKeys("C-j");
    game.sendKeys("C-g");
    game.sendText("B");
    EXPECT_TRUE(game.waitForText(43, 19, "A????????B")) << "shown: " << game.text(43, 19, 18);
    game.sendKeys("Enter");
    ASSERT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000", 10s)) << "the cabinet moved";
    EXPECT_EQ(game.text(1, 1, 1), "╔");
    EXPECT_EQ(game.text(32, 19, 21), "Ваше имя : A????????B");
    EXPECT_EQ(game.text(3, 25, 2), "F1");  // the key bar on the last row
}

}  // namespace
