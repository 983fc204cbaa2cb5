// SPDX-License-Identifier: GPL-2.0-or-later
// The bet line as a player meets it in the real game: a Cyrillic name, two rounds, the sound
// switch, and the exit question answered both ways.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "tmux_harness.h"
#include "tmux_steps.h"

namespace {

constexpr auto roundTimeout = 30s;

// The amount written at the given column of the amount line ("350$"), if one is shown.
std::optional<long> amountAt(TmuxGame& game, int column) {
    std::string text = game.text(column, 23, 10);
    std::size_t end = text.find('$');
    if (end == std::string::npos || end == 0) return std::nullopt;
    std::string digits = text.substr(0, end);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stol(digits);
}

// What a round with this stake can announce as won at (35,23).
std::set<long> possibleWins(long stake) {
    std::set<long> wins;
    for (long factor = 1; factor <= 10; ++factor) wins.insert(stake * factor);
    wins.insert(stake / 2);
    return wins;
}

// Plays one round from the stake's Enter on and returns what it won (0 for a loss).
long finishRound(TmuxGame& game, long stake) {
    std::set<long> wins = possibleWins(stake);
    long won = -1;
    bool announced = game.waitFor(
        [&] {
            if (auto lost = amountAt(game, 50); lost && *lost == stake) {
                won = 0;
                return true;
            }
            if (auto win = amountAt(game, 35); win && wins.contains(*win)) {
                won = *win;
                return true;
            }
            return false;
        },
        roundTimeout);
    EXPECT_TRUE(announced) << "no result for the stake " << stake << "; amount line: " << game.text(31, 23, 30);
    return won;
}

bool soundIndicatorOn(TmuxGame& game) {
    ScreenCell left = game.cell(75, 25), middle = game.cell(76, 25), right = game.cell(77, 25);
    return left.glyph == "♫" && right.glyph == "♫" && middle.glyph == " " && left.foreground == 14 &&
           right.foreground == 14 && left.background == 7 && right.background == 7;
}

bool soundIndicatorOff(TmuxGame& game) {
    for (int column = 75; column <= 77; ++column) {
        ScreenCell cell = game.cell(column, 25);
        if (cell.glyph != " " || cell.background != 7) return false;
    }
    return true;
}

// The next round's bet line: the purse after the round and an empty stake field.
void waitForBetLine(TmuxGame& game, long purse) {
    EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == purse && game.text(43, 7, 6) == "      "; }, roundTimeout))
        << "purse expected " << purse << ", shown: " << game.text(31, 5, 20) << "; stake line: " << game.text(34, 7, 15);
}

bool exitQuestionShown(TmuxGame& game) { return game.text(31, 17, 28) == " Вы действительно выходите ?"; }

TEST(BetLineOnScreen, CyrillicNameTwoRoundsSoundSwitchAndExit) {
    TmuxGame game;
    enterName(game, "Иван");
    EXPECT_EQ(game.text(32, 19, 15), "Ваше имя : Иван");

    game.sendText("100");
    ASSERT_TRUE(game.waitForText(43, 7, "100"));
    EXPECT_EQ(game.cell(43, 7).foreground, 10);
    game.sendKeys("Enter");
    long firstWin = finishRound(game, 100);
    long purse = 10000 - 100 + firstWin;
    waitForBetLine(game, purse);

    ASSERT_TRUE(game.waitFor([&] { return soundIndicatorOn(game); }));
    game.sendText("0");
    ASSERT_TRUE(game.waitForText(43, 7, "0"));
    game.sendKeys("F4");
    EXPECT_TRUE(game.waitFor([&] { return soundIndicatorOff(game); }));
    game.sendText("0");
    ASSERT_TRUE(game.waitForText(43, 7, "00"));
    game.sendKeys("F4");
    EXPECT_TRUE(game.waitFor([&] { return soundIndicatorOn(game); }));
    game.sendText("7");
    ASSERT_TRUE(game.waitForText(43, 7, "007 "));
    game.sendKeys("Enter");
    long secondWin = finishRound(game, 7);
    purse += secondWin - 7;
    waitForBetLine(game, purse);
    EXPECT_EQ(game.text(32, 19, 15), "Ваше имя : Иван");

    game.sendKeys("F10");
    ASSERT_TRUE(game.waitFor([&] { return exitQuestionShown(game); }));
    EXPECT_TRUE(game.blinks(32, 17));
    game.sendText("1");
    EXPECT_EQ(game.waitForExit(), 1);
    EXPECT_TRUE(game.terminalIntact());
}

TEST(BetLineOnScreen, ExitQuestionAnsweredNoLetsTheTypingGoOnThenTwoF10sLeave) {
    TmuxGame game;
    enterName(game, "");
    game.sendText("12");
    ASSERT_TRUE(game.waitForText(43, 7, "12"));
    game.sendKeys("F10");
    ASSERT_TRUE(game.waitFor([&] { return exitQuestionShown(game); }));
    game.sendText("0");
    // Blue on blue: the question's characters stay, unseen.
    EXPECT_TRUE(game.waitFor([&] {
        ScreenCell cell = game.cell(32, 17);
        return cell.foreground == 1 && cell.background == 1;
    })) << "the question still shows";
    game.sendText("3");
    ASSERT_TRUE(game.waitForText(43, 7, "123 "));
    EXPECT_EQ(game.cell(45, 7).foreground, 10);
    EXPECT_EQ(game.cell(45, 7).background, 1);

    // The second F10's first code, 0, answers the question.
    game.sendKeys("F10");
    ASSERT_TRUE(game.waitFor([&] { return exitQuestionShown(game) && game.cell(32, 17).foreground == 14; }));
    game.sendKeys("F10");
    EXPECT_EQ(game.waitForExit(), 1);
    EXPECT_TRUE(game.terminalIntact());
}

}  // namespace
