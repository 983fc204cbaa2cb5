// SPDX-License-Identifier: GPL-2.0-or-later
// The text mode's font: 256 glyphs of 8 x 16 pixels, in code page order, one byte a pixel row
// with the leftmost pixel in the high bit. Read from a PSF 1 or PSF 2 console font; a font of
// another size is refused, as the 80 x 25 text mode draws 16 lines a cell.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

inline constexpr int glyphCount = 256;
inline constexpr int glyphWidth = 8;
inline constexpr int glyphHeight = 16;

using Glyph = std::array<std::uint8_t, glyphHeight>;

struct Font {
    std::array<Glyph, glyphCount> glyphs{};
};

constexpr bool glyphPixel(const Glyph& glyph, int row, int column) {
    return ((glyph[static_cast<std::size_t>(row)] << column) & 0x80) != 0;
}

// A font, or why there is none ("not a PSF font", "glyphs of 8 x 14 pixels, not 8 x 16" ...).
struct FontOrError {
    std::optional<Font> font;
    std::string error;
};

// The first 256 glyphs of a PSF 1 or PSF 2 font given as its bytes.
FontOrError parseFont(std::span<const std::uint8_t> bytes);
