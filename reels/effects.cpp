// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard poll that never waits, and the game's three speaker effects: a falling chime, rising
// steps and a double siren. Each effect retunes the speaker step by step without a gap and
// switches it off once at its end; whether sound is on is the caller's test.
#include "reels/effects.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

std::uint8_t pollKey() { return keyPressed() ? readKey() : 0; }

namespace {

void playStep(std::uint16_t hz, std::uint16_t ms) {
    toneOn(hz);
    delayMs(ms);
}

// 1500 / n Hz for n = 1 to 8, rounded to the nearest hertz (halves away from zero), 55 ms each.
void playFallingChime() {
    for (std::int16_t n = 1; n <= 8; ++n) playStep(static_cast<std::uint16_t>(std::lround(1500.0 / n)), 55);
}

// 150 × n Hz for n = 1 to 10, 10 ms each.
void playRisingSteps() {
    for (std::int16_t n = 1; n <= 10; ++n) playStep(static_cast<std::uint16_t>(150 * n), 10);
}

// Two passes, each a sweep up and back down over 200 steps of 10 Hz, 1 ms each:
// 110-2100-110 Hz, then 210-2200-210 Hz.
void playDoubleSiren() {
    for (std::int16_t pass = 1; pass <= 2; ++pass) {
        std::int16_t lowest = static_cast<std::int16_t>(10 * pass + 1);
        std::int16_t highest = static_cast<std::int16_t>(10 * pass + 200);
        for (std::int16_t m = lowest; m <= highest; ++m) playStep(static_cast<std::uint16_t>(10 * m), 1);
        for (std::int16_t m = highest; m >= lowest; --m) playStep(static_cast<std::uint16_t>(10 * m), 1);
    }
}

}  // namespace

void playEffect(std::int16_t kind) {
    switch (kind) {
    case 1: playFallingChime(); break;
    case 2: playRisingSteps(); break;
    case 3: playDoubleSiren(); break;
    default: return;  // no such effect: the speaker is left alone
    }
    toneOff();
}
