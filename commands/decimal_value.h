// SPDX-License-Identifier: GPL-2.0-or-later
// The decimal value of a typed or read text, as the game reads numbers everywhere.
#pragma once

#include <cstdint>
#include <string_view>

// Leading blanks skipped, then an optional sign and digits. An empty text, one with anything
// else in it, or one beyond 32 bits gives 0.
std::int32_t decimalValue(std::string_view text);
