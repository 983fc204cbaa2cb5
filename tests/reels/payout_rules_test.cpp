// SPDX-License-Identifier: GPL-2.0-or-later
// The scoring of the reels: every combination against an independent count, the listed cases,
// the siren for three of a kind, the purse at its 32-bit limit, and the amount the round
// announces.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "fresh_game.h"
#include "game_state.h"
#include "platform/clock.h"
#include "hosts/headless/headless_host.h"
#include "reels/payout_rules.h"
#include "reference_payout.h"
#include "shell/game.h"

namespace {

// Draw value 0 is "$", 1-6 the glyph of that code.
Symbol symbolOf(int value) {
    char c = static_cast<char>(value);
    return value == 0 ? Symbol("$") : Symbol(std::string_view(&c, 1));
}

std::string describe(int reel1, int reel2, int reel3) {
    return std::to_string(reel1) + "," + std::to_string(reel2) + "," + std::to_string(reel3);
}

// Scores one combination from a fresh round state; returns the amount added to the purse.
std::int64_t score(int reel1, int reel2, int reel3, std::int32_t bet, std::int32_t money = 1000000) {
    gameState.reel1 = symbolOf(reel1);
    gameState.reel2 = symbolOf(reel2);
    gameState.reel3 = symbolOf(reel3);
    gameState.bet = bet;
    gameState.money = money;
    gameState.outcome = outcomeNothing;
    scoreReels();
    return std::int64_t{gameState.money} - money;
}

class PayoutRules : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }
};

TEST_F(PayoutRules, everyCombinationPaysAsTheTableSays) {
    std::map<int, int> tally;
    std::int64_t paidAtStakeTwo = 0;
    for (int a = 0; a < 7; ++a)
        for (int b = 0; b < 7; ++b)
            for (int c = 0; c < 7; ++c) {
                int code = referenceCode(a, b, c);
                for (std::int32_t bet : {1, 2, 5, 100, 999999}) {
                    std::int64_t paid = score(a, b, c, bet);
                    EXPECT_EQ(gameState.outcome, code) << describe(a, b, c) << " bet " << bet;
                    EXPECT_EQ(paid, referencePayout(code, bet)) << describe(a, b, c) << " bet " << bet;
                    if (bet == 2) paidAtStakeTwo += paid;
                }
                ++tally[code];
            }
    std::map<int, int> expected{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {10, 18}, {20, 90}, {100, 120}};
    for (int k = 1; k <= 6; ++k) {
        expected[10 + k] = 15;
        expected[20 + k] = 3;
    }
    EXPECT_EQ(tally, expected);
    // A stake of 2 counts bet div 2 as exactly half: the return is 274/343 of the stake.
    EXPECT_EQ(paidAtStakeTwo, 2 * 274);
}

struct ScoringCase {
    int reel1, reel2, reel3;
    std::int32_t bet;
    std::int64_t paid;
    int code;
};

TEST_F(PayoutRules, listedCombinations) {
    const ScoringCase cases[] = {
        {0, 0, 0, 100, 1000, 0},   {3, 3, 3, 100, 700, 3},   {6, 6, 6, 100, 400, 6},
        {1, 0, 0, 100, 300, 10},   {0, 1, 0, 100, 300, 10},  {0, 0, 1, 100, 300, 10},
        {0, 1, 2, 100, 100, 20},   {0, 1, 1, 100, 200, 21},  {5, 0, 5, 100, 200, 25},
        {2, 1, 1, 100, 50, 11},    {1, 1, 2, 100, 50, 11},   {1, 1, 2, 5, 2, 11},
        {1, 1, 2, 1, 0, 11},       {1, 2, 3, 100, 0, 100},   {0, 0, 0, 0, 0, 0},
        {2, 0, 3, 0, 0, 20},       {4, 4, 0, 7, 14, 24},     {6, 5, 6, 7, 3, 16},
    };
    for (const ScoringCase& row : cases) {
        EXPECT_EQ(score(row.reel1, row.reel2, row.reel3, row.bet), row.paid) << describe(row.reel1, row.reel2, row.reel3);
        EXPECT_EQ(gameState.outcome, row.code) << describe(row.reel1, row.reel2, row.reel3);
    }
}

TEST_F(PayoutRules, threeOfAKindPlaysTheSirenOnlyWithSoundOn) {
    for (std::uint16_t sound : {1, 0, 2}) {
        gameState.soundEnabled = sound;
        for (int a = 0; a < 7; ++a)
            for (int b = 0; b < 7; ++b)
                for (int c = 0; c < 7; ++c) {
                    clearToneLog();
                    std::uint32_t start = logicalNow();
                    score(a, b, c, 0);  // a stake of 0 plays it too
                    bool siren = sound == 1 && a == b && b == c;
                    EXPECT_EQ(toneLog().size(), siren ? 801u : 0u) << describe(a, b, c) << " sound " << sound;
                    EXPECT_EQ(logicalNow() - start, siren ? 800u : 0u) << describe(a, b, c) << " sound " << sound;
                }
    }
}

TEST_F(PayoutRules, anUnmatchedCombinationLeavesPurseAndOutcome) {
    gameState.outcome = 42;
    gameState.reel1 = symbolOf(1);
    gameState.reel2 = symbolOf(2);
    gameState.reel3 = symbolOf(3);
    gameState.money = 5;
    gameState.bet = 100;
    scoreReels();
    EXPECT_EQ(gameState.outcome, 42);
    EXPECT_EQ(gameState.money, 5);
}

// A purse near the 32-bit limit stops at the limit instead of wrapping round to a loss.
TEST_F(PayoutRules, thePurseSaturatesAtTheLargest32BitValue) {
    struct {
        std::int32_t money, bet;
        int reel;
        std::int32_t after;
    } cases[] = {
        {INT32_MAX - 10000000, 999999, 0, INT32_MAX - 10},  // just fits
        {INT32_MAX - 9999990, 999999, 0, INT32_MAX},         // exactly the limit
        {INT32_MAX - 9999989, 999999, 0, INT32_MAX},         // one over
        {INT32_MAX - 5, 999999, 0, INT32_MAX},               // would wrap
        {INT32_MAX, 999999, 1, INT32_MAX},
        {INT32_MAX - 1, 3, 6, INT32_MAX},
    };
    for (const auto& row : cases) {
        score(row.reel, row.reel, row.reel, row.bet, row.money);
        EXPECT_EQ(gameState.money, row.after) << row.money;
        EXPECT_EQ(gameState.outcome, row.reel);
    }
}

}  // namespace
