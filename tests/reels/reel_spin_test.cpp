// SPDX-License-Identifier: GPL-2.0-or-later
// The spin: the reel window's frame, the three results as the generator's 10th, 20th and 30th
// draws, the click and the timing with sound on and off, and the symbols' spread.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "console/text_page.h"
#include "fresh_game.h"
#include "game_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "hosts/headless/headless_host.h"
#include "reels/reel_spin.h"

namespace {

constexpr std::uint8_t blue = 1;

class ReelSpin : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        pageTextBackground(blue);
        gameState.soundEnabled = 1;
    }
};

int drawValueOf(const Symbol& reel) {
    if (reel == std::string_view("$")) return 0;
    if (reel.size() == 1 && reel.chars[0] >= 1 && reel.chars[0] <= 6) return reel.chars[0];
    return -1;
}

TEST_F(ReelSpin, drawsTheDoubleLineFrameInLightGrey) {
    spinReels();
    EXPECT_EQ(screenText(36, 9, 9), "╔═══════╗");
    EXPECT_EQ(screenText(36, 11, 9), "╚═══════╝");
    EXPECT_EQ(screenText(36, 10, 1), "║");
    EXPECT_EQ(screenText(44, 10, 1), "║");
    for (int column = 36; column <= 44; ++column) {
        EXPECT_EQ(attributeAt(column, 9), 0x17) << column;
        EXPECT_EQ(attributeAt(column, 11), 0x17) << column;
    }
    EXPECT_EQ(attributeAt(36, 10), 0x17);
    EXPECT_EQ(attributeAt(44, 10), 0x17);
}

// The frame's gaps between the reels are never written; the cells around the frame neither.
TEST_F(ReelSpin, writesOnlyTheFrameAndTheThreeReelColumns) {
    pageTextColor(14);
    for (std::uint8_t row = 8; row <= 12; ++row) {
        pageGotoXY(35, row);
        writeText("###########");
    }
    spinReels();
    for (int column : {37, 39, 41, 43}) EXPECT_EQ(characterAt(column, 10), '#') << column;
    for (int row = 8; row <= 12; ++row) {
        EXPECT_EQ(characterAt(35, row), '#') << row;
        EXPECT_EQ(characterAt(45, row), '#') << row;
    }
    EXPECT_EQ(screenText(35, 8, 11), "###########");
    EXPECT_EQ(screenText(35, 12, 11), "###########");
}

// Each reel takes ten successive draws below 7 from the one generator, and its tenth is the
// result; draw value 0 is kept and shown as "$". Seeds are tried until "$" has turned up.
TEST_F(ReelSpin, theTenthDrawOfEachReelIsItsResultAndStandsOnScreen) {
    int dollars = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        seedRandom(seed);
        std::array<int, 30> draws{};
        for (int& draw : draws) draw = randomBelow(7);
        seedRandom(seed);
        spinReels();
        const Symbol* reels[] = {&gameState.reel1, &gameState.reel2, &gameState.reel3};
        for (int reel = 0; reel < 3; ++reel) {
            int value = draws[reel * 10 + 9];
            int column = 38 + 2 * reel;
            ASSERT_EQ(reels[reel]->size(), 1u);
            EXPECT_EQ(drawValueOf(*reels[reel]), value) << "seed " << seed << " reel " << reel + 1;
            EXPECT_EQ(characterAt(column, 10), value == 0 ? '$' : value) << "seed " << seed;
            EXPECT_EQ(attributeAt(column, 10), 0x1A) << "seed " << seed;
            dollars += value == 0;
        }
    }
    EXPECT_GT(dollars, 0);
}

TEST_F(ReelSpin, leavesLightGreenAsTheCurrentColour) {
    pageTextColor(30);
    spinReels();
    EXPECT_EQ(consoleAttribute(), 0x1A);
    EXPECT_EQ(pageStates[0].attribute, 0x1A);
}

// Every draw: a 5 ms click at 1000 Hz when sound is on, the speaker off, 100 ms more; the same
// 30 × 105 ms with sound off, without a tone.
TEST_F(ReelSpin, clicksEachDrawAndTakesTheSameTimeWithSoundOnOrOff) {
    for (std::uint16_t sound : {1, 0, 2}) {
        gameState.soundEnabled = sound;
        clearToneLog();
        std::uint32_t start = logicalNow();
        spinReels();
        std::vector<ToneEvent> expected;
        for (std::uint32_t draw = 0; draw < 30; ++draw) {
            if (sound == 1) expected.push_back({start + draw * 105, 1000});
            expected.push_back({start + draw * 105 + 5, 0});
        }
        EXPECT_EQ(toneLog(), expected) << "sound " << sound;
        EXPECT_EQ(logicalNow() - start, 30u * 105u) << "sound " << sound;
    }
}

// Each symbol on each reel about one time in seven: Pearson's chi-square over 7000 seeded spins,
// 6 degrees of freedom, below 22.46 (the 0.1 % point).
TEST_F(ReelSpin, eachSymbolTurnsUpOnEachReelAboutOneTimeInSeven) {
    constexpr int spins = 7000;
    seedRandom(20240611);
    std::array<std::array<int, 7>, 3> counts{};
    for (int spin = 0; spin < spins; ++spin) {
        spinReels();
        const Symbol* reels[] = {&gameState.reel1, &gameState.reel2, &gameState.reel3};
        for (int reel = 0; reel < 3; ++reel) {
            int value = drawValueOf(*reels[reel]);
            ASSERT_GE(value, 0);
            ++counts[reel][value];
        }
    }
    for (int reel = 0; reel < 3; ++reel) {
        double expected = spins / 7.0, chiSquare = 0;
        for (int count : counts[reel]) chiSquare += (count - expected) * (count - expected) / expected;
        std::printf("reel %d: chi-square %.2f\n", reel + 1, chiSquare);
        EXPECT_LT(chiSquare, 22.46) << "reel " << reel + 1;
    }
}

}  // namespace
