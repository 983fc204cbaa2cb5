// SPDX-License-Identifier: GPL-2.0-or-later
// Time and chance. The logical clock advances by exactly the requested amount on every delay
// and sleeps until the host's clock reaches it; it catches up with the host's clock only when
// the game fell behind by more than a few milliseconds (after a wait for a key, say).
#pragma once

#include <cstdint>

void delayMs(std::uint16_t ms);
std::uint32_t logicalNow();  // the logical time in ms, caught up with the host when behind

void seedRandomFromClock();
void seedRandom(std::uint64_t seed);
std::uint16_t randomBelow(std::uint16_t bound);  // uniform over 0 .. bound-1; 0 when bound is 0
