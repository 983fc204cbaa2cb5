// SPDX-License-Identifier: GPL-2.0-or-later
// The sixteen text-mode colours by name, for pageTextColor (all sixteen) and pageTextBackground
// (the first eight), and the blinking form of a text colour.
#pragma once

#include <cstdint>

enum Colour : std::uint8_t {
    // clang-format off
    black, blue, green, cyan, red, magenta, brown, lightGrey,
    darkGrey, lightBlue, lightGreen, lightCyan, lightRed, lightMagenta, yellow, white,
    // clang-format on
};

// A text colour of 16 or more shows as its low four bits, blinking.
constexpr std::uint8_t blinking(Colour colour) { return static_cast<std::uint8_t>(colour + 16); }
