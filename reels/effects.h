// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard poll that never waits, and the three speaker effects.
#pragma once

#include <cstdint>

std::uint8_t pollKey();
void playEffect(std::int16_t kind);
