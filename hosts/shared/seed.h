// SPDX-License-Identifier: GPL-2.0-or-later
// The seed a real host gives the game's random numbers. KESTROM_SEED, a decimal number from 0 to
// 18446744073709551615 (64 bits), fixes it, so that a game can be played again round for round; unset or empty, the
// seed is the time of day in milliseconds since local midnight.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The seed a KESTROM_SEED value names: decimal digits only, within 64 bits.
std::optional<std::uint64_t> parseSeed(std::string_view text);

// What a KESTROM_SEED must be, for the messages that refuse one.
inline constexpr std::string_view seedRule = "a decimal number from 0 to 18446744073709551615";

bool seedSettingAccepted();  // KESTROM_SEED is unset, empty or names a seed

// For a real host's start, before it takes the screen: a KESTROM_SEED that names no seed ends the
// program with a message on standard error, signed programName, and exit code 2, rather than
// playing a game the player did not ask for.
void checkSeedSetting(std::string_view programName);

std::uint64_t startSeed();  // KESTROM_SEED when it names a seed, the time of day otherwise
