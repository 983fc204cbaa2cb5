// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <array>

#include "platform/clock.h"
#include "hosts/headless/headless_host.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace {

// Each test starts with the clock at 0 and an empty tone log, which the absolute times below rely
// on.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { resetPlatform(); }
};

}  // namespace

// Many short delays, because an error in rounding each one would add up here and hardly show in a
// single long delay.
TEST_F(ClockTest, EightHundredOneMillisecondDelaysTakeExactly800Ms) {
    std::uint32_t start = logicalNow();
    for (int i = 0; i < 800; ++i) delayMs(1);
    EXPECT_EQ(logicalNow() - start, 800u);
}

TEST_F(ClockTest, TonesAreStampedWithTheLogicalTime) {
    toneOn(1000);
    delayMs(5);
    toneOff();
    delayMs(100);
    toneOn(440);
    // Silence is logged as frequency 0, and the delays add up: 0, then 5, then 5 + 100 = 105.
    EXPECT_EQ(toneLog(), (std::vector<ToneEvent>{{0, 1000}, {5, 0}, {105, 440}}));
}

TEST_F(ClockTest, TheLogicalClockCatchesUpAfterAKeyWait) {
    delayMs(10);
    scriptKeyAt(3000, 'a');
    readKey();
    toneOn(500);
    delayMs(10);
    // The key is due at 3000 from the start, not 3000 after the delay. A clock that ignored the
    // wait would stamp the tone with 10.
    EXPECT_EQ(toneLog().front().time, 3000u);
    EXPECT_EQ(logicalNow(), 3010u);
}

TEST_F(ClockTest, RandomValuesStayBelowTheBoundAndSpreadEvenly) {
    seedRandom(12345);
    std::array<int, 7> counts{};
    constexpr int draws = 70000;
    for (int i = 0; i < draws; ++i) {
        std::uint16_t v = randomBelow(7);
        // Must be fatal: a value of 7 or more would index past the counts on the next line.
        ASSERT_LT(v, 7);
        ++counts[v];
    }
    double chiSquare = 0;
    // Each value is expected 10000 times, so a count of 10100 adds 100 * 100 / 10000 = 1.
    for (int count : counts) chiSquare += (count - draws / 7.0) * (count - draws / 7.0) / (draws / 7.0);
    EXPECT_LT(chiSquare, 22.5);  // 6 degrees of freedom, p = 0.001
    EXPECT_EQ(randomBelow(0), 0);
    EXPECT_EQ(randomBelow(1), 0);
}

TEST_F(ClockTest, TheSameSeedGivesTheSameSequence) {
    auto sequence = [](std::uint32_t timeOfDay) {
        setHostSeed(timeOfDay);
        seedRandomFromClock();
        std::array<std::uint16_t, 16> values{};
        for (auto& v : values) v = randomBelow(1000);
        return values;
    };
    EXPECT_EQ(sequence(42), sequence(42));
    EXPECT_NE(sequence(42), sequence(43));
}
