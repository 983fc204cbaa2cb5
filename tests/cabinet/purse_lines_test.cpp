// SPDX-License-Identifier: GPL-2.0-or-later
// The purse box's money and stake lines on the headless host.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cabinet/cabinet.h"
#include "cabinet/purse_lines.h"
#include "console/text_page.h"
#include "fresh_game.h"
#include "game_state.h"
#include "platform/console.h"
#include "hosts/headless/headless_host.h"

namespace {

class PurseLines : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }
};

}  // namespace

TEST_F(PurseLines, MoneyLineErasesTheOldDigitsAndDrawStakeLineLeavesTheCursorAt43) {
    pageGotoXY(43, 5);
    pageTextColor(10);
    gameState.money = 1234567;
    drawMoneyLine();
    gameState.money = 5;
    drawMoneyLine();
    EXPECT_EQ(screenText(31, 5, 19), "Ваши деньги-5      ");
    drawStakeLine();
    EXPECT_EQ(screenText(34, 7, 15), "Ставка -       ");
    EXPECT_EQ(pageWhereX(), 43);
    EXPECT_EQ(pageWhereY(), 7);
}

// Whatever the widths before and after, from 1 to 10 digits: the money line shows the purse and
// the frame, nothing of the purse before.
TEST_F(PurseLines, TheMoneyLineShowsExactlyThePurseAndTheFrame) {
    const std::int32_t purses[] = {5, 12, 123, 1234, 12345, 123456, 1234567, 18999990, 123456789, 1899999047};
    for (std::int32_t before : purses) {
        for (std::int32_t after : purses) {
            SCOPED_TRACE(std::to_string(before) + " -> " + std::to_string(after));
            resetGame();
            drawCabinet();
            pageTextColor(10);
            gameState.money = before;
            drawMoneyLine();
            gameState.money = after;
            drawMoneyLine();
            std::string digits = std::to_string(after);
            std::string cells = digits + std::string(10 - digits.size(), ' ');  // columns 43-52
            if (digits.size() <= 7) cells.replace(7, 1, "║");
            EXPECT_EQ(screenText(31, 5, 23), "Ваши деньги-" + cells + " ");
            EXPECT_EQ(attributeAt(50, 5), digits.size() <= 7 ? 0x1B : 0x1A);  // the frame in its light cyan
            EXPECT_EQ(consoleAttribute(), 0x1A);  // the money line's colour stays current
        }
    }
}
