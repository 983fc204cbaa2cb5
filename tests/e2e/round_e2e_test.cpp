// SPDX-License-Identifier: GPL-2.0-or-later
// A round in the real terminal: the stake leaves the purse, the reels spin, one result label
// lights up and the purse follows it; a stake above the purse ends the game.
#include <gtest/gtest.h>

#include <chrono>

#include "tmux_harness.h"
#include "tmux_steps.h"

namespace {

// The outcome is not fixed here, so the test accepts either label and works out the expected purse
// from the one it sees lit. The checks follow the round's order: both labels unlit in colour 11,
// stake typed and echoed, purse down from 10000 to 9900, then one label in colour 10.
TEST(FoundationRound, StakeChangesThePurseAndLightsOneResultLabel) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    EXPECT_EQ(game.cell(35, 21).foreground, 11);  // "Победа", light cyan
    EXPECT_EQ(game.cell(49, 21).foreground, 11);  // "Пpоигpыш"
    game.sendText("100");
    ASSERT_TRUE(game.waitForText(43, 7, "100"));
    game.sendKeys("Enter");
    ASSERT_TRUE(game.waitFor([&] { return purseShown(game) == 9900; })) << "the stake was not taken";

    // The poll writes both flags on every try, so afterwards they hold the reading that ended the
    // wait. At least one is then true, and the inequality below can fail only when both are.
    bool won = false, lost = false;
    ASSERT_TRUE(game.waitFor(
        [&] {
            won = game.cell(35, 21).foreground == 10;
            lost = game.cell(49, 21).foreground == 10;
            return won || lost;
        },
        10s))
        << "no result label lit";
    EXPECT_NE(won, lost) << "both labels lit";
    EXPECT_EQ(game.text(32, 21, 9), "   Победа");
    EXPECT_EQ(game.text(47, 21, 10), "  Пpоигpыш");
    if (won) {
        // The amount must be readable before it is dereferenced. A win of 200, for example, needs
        // a purse of 9900 + 200 = 10100, polled because it may change after the label.
        std::optional<long> amount = numberAt(game, 35, 23);
        ASSERT_TRUE(amount.has_value()) << game.text(35, 23, 10);
        EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == 9900 + *amount; }))
            << "purse " << purseShown(game).value_or(-1) << " after winning " << *amount;
    } else {
        EXPECT_EQ(game.text(50, 23, 4), "100$");
        EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == 9900; }));
    }
}

TEST(FoundationRound, StakeAboveThePurseEndsTheGame) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    game.sendText("20000");
    game.sendKeys("Enter");
    ASSERT_TRUE(game.waitForText(31, 17, "К сожалению,вы покидаете игpу!", 5s));
    // Timing starts once the message has been seen, so the blink and colour checks below count
    // towards the measured wait.
    auto shown = std::chrono::steady_clock::now();
    EXPECT_EQ(game.cell(31, 17).foreground, 14);
    EXPECT_TRUE(game.blinks(31, 17)) << "the game-over message does not blink";
    EXPECT_EQ(purseShown(game), 10000) << "the money line changed";

    std::optional<int> status = game.waitForExit(10s);
    auto waited = std::chrono::steady_clock::now() - shown;
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_EQ(*status, 1);
    EXPECT_GT(waited, 3500ms);
    EXPECT_LT(waited, 5500ms);
    EXPECT_TRUE(game.terminalIntact());
}

}  // namespace
