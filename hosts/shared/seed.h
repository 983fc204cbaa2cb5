// SPDX-License-Identifier: GPL-2.0-or-later
// The seed a real host gives the game's random numbers. KESTROM_SEED, a decimal number from 0 to
// 18446744073709551615 (64 bits), fixes it, so that a game can be played again round for round; unset or empty, the
// seed is the time of day in milliseconds since local midnight.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/seed_text.h"

bool seedSettingAccepted();  // KESTROM_SEED is unset, empty or names a seed

// For a real host's start, before it takes the screen: a KESTROM_SEED that names no seed ends the
// program with a message on standard error, signed programName, and exit code 2, rather than
// playing a game the player did not ask for.
void checkSeedSetting(std::string_view programName);

std::uint64_t startSeed();  // KESTROM_SEED when it names a seed, the time of day otherwise
