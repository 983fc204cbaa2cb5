// SPDX-License-Identifier: GPL-2.0-or-later
// A PNG file of RGB pixels (8 bits a channel, no alpha), written with zlib: the window's icons
// at build time and the pictures a failing screen test keeps.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Pixels row by row from the top left, three bytes each; false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, std::span<const std::uint8_t> pixels);
