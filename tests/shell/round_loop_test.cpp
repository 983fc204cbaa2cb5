// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "console/text_page.h"
#include "fresh_game.h"
#include "game_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "hosts/headless/headless_host.h"
#include "platform/host.h"
#include "platform/video.h"
#include "reels/payout_rules.h"
#include "reels/reel_spin.h"
#include "shell/game.h"
#include "tests/reels/reference_payout.h"

namespace {

// Rounds are played on the headless host with the outcome fixed beforehand: a seed is searched by
// spinning, then prepareRound resets the game, seeds it again and scripts the stake. Rounds that
// go on call playRound directly; those that end the game run under runProgram, which hands back
// the exit code. The checks read the purse, the screen, the tone log and the host's clock. The
// search resets the game too, so it has to be over before a round is prepared.
constexpr std::uint8_t lightGreenOnBlue = 0x1A;

// A seed after which the next spin ends in an outcome wanted, found by trying the spin itself.
template <typename Wanted>
std::uint64_t seedWhoseSpinEnds(Wanted wanted) {
    // The search has no upper limit: a condition that no spin can meet would never return.
    for (std::uint64_t seed = 1;; ++seed) {
        resetGame();
        seedRandom(seed);
        // The same starting outcome as in prepareRound, so that the seed found leads to the same
        // score there.
        gameState.outcome = outcomeNothing;
        spinReels();
        scoreReels();
        if (wanted(gameState.outcome)) return seed;
    }
}

// A seed after which the next spin pays (or does not pay).
std::uint64_t seedWhoseSpin(bool pays) {
    // Goes by the outcome and not by the amount: outcome 11 counts as paying, though on a stake of
    // 1 it earns 0.
    return seedWhoseSpinEnds([pays](std::int16_t outcome) { return (outcome != outcomeNothing) == pays; });
}

// A game in its round loop: purse and seed given, the stake typed for the next round.
void prepareRound(std::int32_t money, std::uint64_t seed, const std::string& stake, std::uint16_t sound = 1) {
    // The reset comes first, since it would undo the settings made below it.
    resetGame();
    seedRandom(seed);
    pageTextBackground(1);
    pageClearWindow();
    gameState.money = money;
    gameState.outcome = outcomeNothing;
    gameState.soundEnabled = sound;
    scriptText(stake);
    scriptEnter();
}

// The number ends at the first character that is no digit, so "250$" gives 250; a field without a
// number throws and fails the test.
std::int32_t numberAt(int column, int row) { return std::stoi(screenText(column, row, 11)); }

class RoundLoopTest : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }
};

}  // namespace

TEST_F(RoundLoopTest, StartUpClearsToWhiteOnBlueAndSetsThePurse) {
    scriptEnter();  // an empty name
    setHostSeed(7);
    startUp();
    EXPECT_EQ(gameState.money, 10000);
    EXPECT_EQ(gameState.outcome, outcomeNothing);
    EXPECT_EQ(gameState.soundEnabled, 1);
    EXPECT_TRUE(shownScreen().cursorHidden);
    EXPECT_EQ(attributeAt(40, 13), 0x1F);  // a cell nothing draws on
    EXPECT_EQ(characterAt(40, 13), ' ');
}

TEST_F(RoundLoopTest, ALosingRoundTakesTheStakeAndAnnouncesIt) {
    prepareRound(500, seedWhoseSpin(false), "120");
    clearToneLog();
    playRound();
    EXPECT_EQ(gameState.money, 380);
    EXPECT_EQ(screenText(31, 5, 15), "Ваши деньги-380");
    EXPECT_EQ(screenText(47, 21, 10), "  Пpоигpыш");
    // Column 49 is the first letter of the label, behind the two blanks at 47 and 48.
    EXPECT_EQ(attributeAt(49, 21), lightGreenOnBlue);
    EXPECT_EQ(screenText(50, 23, 4), "120$");
    EXPECT_EQ(attributeAt(34, 21) & 0x0F, 11);  // the win label stays light cyan
    EXPECT_EQ(gameState.outcome, outcomeNothing);
    // The falling sweep closes the round: 1000 Hz down to 800 Hz, 10 ms a step, then off.
    ASSERT_GE(toneLog().size(), 22u);
    // Counted from the end, because the round may log other tones before: 21 steps from 1000 to
    // 800 with both ends included, and the switch-off.
    auto sweep = toneLog().end() - 22;
    for (int step = 0; step < 21; ++step) EXPECT_EQ(sweep[step].hz, 1000 - 10 * step);
    EXPECT_EQ(sweep[21].hz, 0);
    EXPECT_EQ(sweep[21].time - sweep[0].time, 210u);
}

TEST_F(RoundLoopTest, AWinningRoundPaysWhatItAnnounces) {
    prepareRound(500, seedWhoseSpin(true), "100");
    playRound();
    // The seed fixes only that the spin pays, not how much, so the amount is read from the screen
    // and the purse checked against it: 500 - 100 + amount.
    std::int32_t amount = numberAt(35, 23);
    EXPECT_EQ(gameState.money, 400 + amount);
    EXPECT_EQ(screenText(32, 21, 9), "   Победа");
    EXPECT_EQ(attributeAt(35, 21), lightGreenOnBlue);
    EXPECT_EQ(attributeAt(49, 21) & 0x0F, 11);
    EXPECT_NE(screenText(35, 23, 11).find('$'), std::string::npos);
    EXPECT_EQ(gameState.outcome, outcomeNothing);
}

// At the purse's 32-bit limit a win adds only what fits, and that is what the round announces.
TEST_F(RoundLoopTest, AWinAtThePursesLimitAnnouncesWhatItAdded) {
    std::uint64_t seed = seedWhoseSpinEnds([](std::int16_t outcome) { return referencePayout(outcome, 100) > 100; });
    prepareRound(INT32_MAX, seed, "100");
    playRound();
    EXPECT_EQ(gameState.money, INT32_MAX);
    EXPECT_EQ(screenText(35, 23, 4), "100$");
}

TEST_F(RoundLoopTest, AStakeOfZeroLeavesThePurse) {
    // The script is a lone Enter, which counts as a stake of 0.
    prepareRound(500, seedWhoseSpin(false), "");
    playRound();
    EXPECT_EQ(gameState.money, 500);
    EXPECT_EQ(screenText(50, 23, 2), "0$");
}

TEST_F(RoundLoopTest, AStakeAboveThePurseEndsTheGameBeforeTheSpin) {
    // The stake is one more than the purse; the seed does not matter, as no spin follows.
    prepareRound(50, 1, "51");
    std::optional<std::string> messageShown, moneyShown;
    std::uint32_t messageAt = 0;
    // The message is gone once the program has ended, so the screen is sampled during the waits,
    // and only the first sighting is kept.
    onEveryWait([&] {
        if (!messageShown && characterAt(31, 17) == 0x8A) {  // "К"
            messageShown = screenText(31, 17, 30);
            moneyShown = screenText(31, 5, 14);
            messageAt = hostNow();
        }
    });
    ProgramExit exit = runProgram(playRound);
    EXPECT_EQ(exit.code, 1);
    // An optional left empty equals no string, so this also fails when the message never appeared.
    EXPECT_EQ(messageShown, "К сожалению,вы покидаете игpу!");
    EXPECT_EQ(moneyShown, "Ваши деньги-50");  // not redrawn after the stake
    EXPECT_EQ(attributeAt(31, 17), 0x07);          // then the screen is cleared grey on black
    EXPECT_EQ(characterAt(31, 17), ' ');
    EXPECT_EQ(hostNow() - messageAt, 4000u);
    EXPECT_TRUE(gameState.reel1.empty());  // the reels did not spin
}

TEST_F(RoundLoopTest, TheWholePurseStakedAndLostEndsTheGameAfterTheSpin) {
    prepareRound(300, seedWhoseSpin(false), "300");
    std::optional<std::string> moneyShown;
    bool lossLit = false;
    onEveryWait([&] {
        if (!moneyShown && characterAt(31, 17) == 0x8A) moneyShown = screenText(31, 5, 13);
        // Stays true once the label has been lit at any wait, so a brief lighting is not missed.
        lossLit = lossLit || attributeAt(49, 21) == lightGreenOnBlue;
    });
    clearToneLog();
    ProgramExit exit = runProgram(playRound);
    EXPECT_EQ(exit.code, 1);
    EXPECT_EQ(moneyShown, "Ваши деньги-0");
    EXPECT_FALSE(gameState.reel3.empty());
    EXPECT_FALSE(lossLit);
    // 800 Hz is the last step of the falling sweep, so its absence shows that the sweep was not
    // played to its end.
    for (const ToneEvent& tone : toneLog()) EXPECT_NE(tone.hz, 800);  // no falling sweep
}

TEST_F(RoundLoopTest, SweepKeepsItsTimeWithTheSoundOff) {
    struct Case {
        std::uint16_t sound;
        std::int16_t first, last;
        std::size_t tones;
    };
    // The bounds are in tens of hertz: 80 to 100 is 21 steps of 10 ms, 210 ms in all. With sound
    // that logs 21 tones and the switch-off; without it the time still passes, but only the
    // switch-off is logged.
    for (Case c : {Case{1, 80, 100, 22}, Case{0, 80, 100, 1}, Case{1, 100, 80, 22}}) {
        resetGame();
        gameState.soundEnabled = c.sound;
        sweepSpeaker(c.first, c.last);
        EXPECT_EQ(hostNow(), 210u);
        ASSERT_EQ(toneLog().size(), c.tones);
        EXPECT_EQ(toneLog().back(), (ToneEvent{210, 0}));
        // With the sound off the first entry is the switch-off itself, so there is no starting
        // tone to compare.
        if (c.sound) {
            EXPECT_EQ(toneLog().front(), (ToneEvent{0, static_cast<std::uint16_t>(10 * c.first)}));
        }
    }
}
