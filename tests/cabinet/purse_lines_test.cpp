// The purse box's money and stake lines on the headless host.
#include <gtest/gtest.h>

#include "cabinet/cabinet.h"
#include "cabinet/purse_lines.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/headless/headless_host.h"

namespace {

class PurseLines : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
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

TEST_F(PurseLines, APurseWiderThanTheBoxLeavesNoDigitBehindWhenItShrinks) {
    drawCabinet();
    pageTextColor(10);
    gameState.money = 1234567890;
    drawMoneyLine();
    EXPECT_EQ(screenText(43, 5, 10), "1234567890");  // over the frame, but whole
    gameState.money = 9876543;
    drawMoneyLine();
    EXPECT_EQ(screenText(31, 5, 22), "Ваши деньги-9876543║  ");
    EXPECT_EQ(attributeAt(50, 5), 0x1B);  // the frame in its own light cyan
    EXPECT_EQ(consoleAttribute(), 0x1A);  // the money line's colour stays current
}
