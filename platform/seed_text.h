// SPDX-License-Identifier: GPL-2.0-or-later
// A random seed as text: the decimal number a KESTROM_SEED setting and a replay's seed line hold,
// from 0 to 18446744073709551615 (64 bits).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The seed the text names: decimal digits only, within 64 bits.
std::optional<std::uint64_t> parseSeed(std::string_view text);

// What a seed must be, for the messages that refuse one.
inline constexpr std::string_view seedRule = "a decimal number from 0 to 18446744073709551615";
