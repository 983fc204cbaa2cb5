// SPDX-License-Identifier: GPL-2.0-or-later
// The key poll and the three speaker effects: frequencies, timing on the virtual clock, the single
// speaker-off at the end, and kinds that play nothing.
#include <gtest/gtest.h>

#include <vector>

#include "fresh_game.h"
#include "game_state.h"
#include "platform/clock.h"
#include "hosts/headless/headless_host.h"
#include "reels/effects.h"

namespace {

class KeyPollAndEffects : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }
};

TEST_F(KeyPollAndEffects, pollKeyWithoutAKeyReturnsZeroAtOnce) {
    scriptKeyAt(1000, 'a');
    EXPECT_EQ(pollKey(), 0);
    EXPECT_LT(logicalNow(), 1000u);
}

TEST_F(KeyPollAndEffects, pollKeyDeliversOrdinaryKeysAtOnceAndExtendedKeysOverTwoCalls) {
    scriptKey('a');
    for (int n : {1, 2, 3, 4, 10}) scriptFunctionKey(n);
    scriptExtendedKey(72);  // cursor up
    scriptKey(13);
    const std::uint8_t expected[] = {'a', 0, 59, 0, 60, 0, 61, 0, 62, 0, 68, 0, 72, 13};
    for (std::uint8_t key : expected) EXPECT_EQ(pollKey(), key);
}

std::vector<std::uint16_t> ramp(int from, int to) {
    std::vector<std::uint16_t> steps;
    int direction = from < to ? 10 : -10;
    for (int hz = from; hz != to + direction; hz += direction) steps.push_back(static_cast<std::uint16_t>(hz));
    return steps;
}

std::vector<std::uint16_t> doubleSiren() {
    std::vector<std::uint16_t> steps;
    for (auto [from, to] : {std::pair{110, 2100}, {2100, 110}, {210, 2200}, {2200, 210}}) {
        auto sweep = ramp(from, to);
        steps.insert(steps.end(), sweep.begin(), sweep.end());
    }
    return steps;
}

struct EffectCase {
    std::int16_t kind;
    std::vector<std::uint16_t> hz;
    std::uint32_t stepMs;
    std::uint32_t totalMs;
};

// Each step retunes the speaker at the step's time, without a silence between; one speaker-off
// follows the last step. The effects sound whether or not the game's sound is on.
TEST_F(KeyPollAndEffects, eachEffectPlaysItsStepsBackToBackThenSwitchesOff) {
    const EffectCase cases[] = {
        {1, {1500, 750, 500, 375, 300, 250, 214, 188}, 55, 440},
        {2, {150, 300, 450, 600, 750, 900, 1050, 1200, 1350, 1500}, 10, 100},
        {3, doubleSiren(), 1, 800},
    };
    for (std::uint16_t sound : {1, 0}) {
        for (const EffectCase& effect : cases) {
            gameState.soundEnabled = sound;
            clearToneLog();
            std::uint32_t start = logicalNow();
            playEffect(effect.kind);
            std::vector<ToneEvent> expected;
            for (std::size_t i = 0; i < effect.hz.size(); ++i)
                expected.push_back({start + static_cast<std::uint32_t>(i) * effect.stepMs, effect.hz[i]});
            expected.push_back({start + effect.totalMs, 0});
            EXPECT_EQ(toneLog(), expected) << "kind " << effect.kind << " sound " << sound;
            EXPECT_EQ(logicalNow() - start, effect.totalMs) << "kind " << effect.kind;
        }
    }
}

TEST_F(KeyPollAndEffects, otherKindsLeaveTheSpeakerAndTheClockAlone) {
    for (std::int16_t kind : {0, 4, 5, -1, 100, INT16_MIN, INT16_MAX}) {
        std::uint32_t start = logicalNow();
        playEffect(kind);
        EXPECT_TRUE(toneLog().empty()) << "kind " << kind;
        EXPECT_EQ(logicalNow(), start) << "kind " << kind;
    }
}

}  // namespace
