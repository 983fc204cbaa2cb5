// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker: a steady square tone, retuned without a gap, or silence. Every change is
// stamped with the logical time and handed to the host.
#pragma once

#include <cstdint>

void toneOn(std::uint16_t hz);
void toneOff();

// A tone that stops by itself ms later; returns at once. The stop is stamped ms ahead on the
// speaker's timeline, and a change the game makes before then replaces it.
void toneBurst(std::uint16_t hz, std::uint16_t ms);
