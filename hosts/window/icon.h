// SPDX-License-Identifier: GPL-2.0-or-later
// The game's icon, drawn from the text mode's font: "$" in yellow and a heart in light red, side
// by side on the cabinet's blue, each glyph pixel a square of size / 16.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/vga/font.h"

inline constexpr int largestIconSize = 512;  // the web page's largest icon

// size x size RGB pixels, row by row; size a multiple of 16.
std::vector<std::uint8_t> drawIcon(const Font& font, int size);
