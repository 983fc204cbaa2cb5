// SPDX-License-Identifier: GPL-2.0-or-later
// When the desktop hosts keep the speaker's audio device open: for a while after a key or the
// last sound, for as long as a tone sounds, and not for a silence that changes nothing; across
// the wrap of the millisecond clock and after weeks without a sound.
#include <gtest/gtest.h>

#include <cstdint>

#include "hosts/audio/audio_demand.h"

namespace {

constexpr std::uint32_t days = 24 * 3600 * 1000;

TEST(AudioDemand, HeldForTwoSecondsAfterAKeyOrTheLastSound) {
    AudioDemand demand;
    demandAudio(demand, 100);
    EXPECT_EQ(msAudioWanted(demand, 100), 2000u);
    EXPECT_EQ(msAudioWanted(demand, 2099), 1u);
    EXPECT_EQ(msAudioWanted(demand, 2100), 0u);

    ASSERT_TRUE(takeToneChange(demand, 3000, 1000));
    ASSERT_TRUE(takeToneChange(demand, 3005, 0));
    EXPECT_EQ(msAudioWanted(demand, 3005), 2000u);
    demandAudio(demand, 3500);
    EXPECT_EQ(msAudioWanted(demand, 5004), 496u) << "the later key holds it longer";
    EXPECT_EQ(msAudioWanted(demand, 5500), 0u);
}

TEST(AudioDemand, ATonePlayingHoldsItHoweverLong) {
    AudioDemand demand;
    ASSERT_TRUE(takeToneChange(demand, 0, 440));
    EXPECT_GT(msAudioWanted(demand, 60000), 0u);
    ASSERT_TRUE(takeToneChange(demand, 60000, 0));
    EXPECT_EQ(msAudioWanted(demand, 61000), 1000u);
}

// A stop stamped ahead (a beep) holds it from that stop; a stop stamped before it replaces it and
// is taken, one after it changes nothing.
TEST(AudioDemand, OnlyChangesOfTheSpeakerCount) {
    AudioDemand demand;
    EXPECT_FALSE(takeToneChange(demand, 50, 0)) << "the speaker was silent already";
    EXPECT_EQ(msAudioWanted(demand, 50), 0u);
    ASSERT_TRUE(takeToneChange(demand, 100, 800));
    ASSERT_TRUE(takeToneChange(demand, 250, 0));
    EXPECT_EQ(msAudioWanted(demand, 2200), 50u);
    EXPECT_TRUE(takeToneChange(demand, 200, 0));
    EXPECT_FALSE(takeToneChange(demand, 300, 0));
}

TEST(AudioDemand, TheClocksWrapAndWeeksOfSilenceOpenItForTwoSecondsOnly) {
    AudioDemand demand;
    demandAudio(demand, 0xFFFFFC00u);
    EXPECT_EQ(msAudioWanted(demand, 0x100u), 720u) << "across the wrap";
    EXPECT_EQ(msAudioWanted(demand, 0x400u), 0u);

    demandAudio(demand, 25 * days);
    EXPECT_EQ(msAudioWanted(demand, 25 * days + 1000), 1000u);
    EXPECT_EQ(msAudioWanted(demand, 25 * days + 2000), 0u);
}

}  // namespace
