// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/clock.h"

#include "platform/host.h"
#include "platform/pc_state.h"
#include "platform/replay.h"
#include "platform/screen_reading.h"

namespace {

ClockState& clockState = pc.clock;  // not "clock": the C library declares a clock() that some headers bring in

// How far the host's clock may run ahead before the logical clock jumps to it. A wake-up a few
// milliseconds late on a busy machine is made good by the delays that follow, so a rhythm keeps
// its length; a longer lag (a wait for a key) moves the logical clock on.
constexpr std::uint32_t catchUpMs = 10;

void catchUp() {
    std::uint32_t host = hostNow();
    if (host > clockState.logical + catchUpMs) clockState.logical = host;
}

std::uint32_t nextRandom() {
    std::uint64_t old = clockState.random;
    clockState.random = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    auto rotation = static_cast<std::uint32_t>(old >> 59);
    return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

}  // namespace

std::uint32_t logicalNow() {
    catchUp();
    return clockState.logical;
}

void delayMs(std::uint16_t ms) {
    catchUp();
    clockState.logical += ms;
    readScreen(false);
    hostWaitUntil(clockState.logical, false);
}

void seedRandom(std::uint64_t seed) {
    clockState.random = 0;
    nextRandom();
    clockState.random += seed;
    nextRandom();
}

void seedRandomFromClock() { seedRandom(seedForGame()); }

std::uint16_t randomBelow(std::uint16_t bound) {
    noteRandomDrawn();
    if (bound == 0) return 0;
    // Values in the incomplete last block of the 32-bit range are drawn again: no modulo bias.
    std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    std::uint32_t value;
    do {
        value = nextRandom();
    } while (value >= limit);
    return static_cast<std::uint16_t>(value % bound);
}
