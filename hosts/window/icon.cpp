// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/icon.h"

#include "hosts/vga/palette.h"

namespace {

constexpr std::uint8_t iconGlyphs[] = {'$', 3};  // 3: the heart
constexpr int iconColours[] = {14, 12};          // yellow, light red
constexpr int cabinetBlue = 1;

}  // namespace

// Two glyphs side by side fill the square, each font pixel a block of scale x scale. The size must
// be a positive multiple of glyphHeight: below it scale is 0 and is divided by, and a remainder
// would carry x past the second glyph.
std::vector<std::uint8_t> drawIcon(const Font& font, int size) {
    int scale = size / glyphHeight;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // At size 32 scale is 2, so x = 20 falls in glyph 1 (20 / 16), column 2 (20 / 2 % 8).
            int glyph = x / (glyphWidth * scale);
            bool lit = glyphPixel(font.glyphs[iconGlyphs[glyph]], y / scale, x / scale % glyphWidth);
            const Rgb& colour = vgaRgb[lit ? iconColours[glyph] : cabinetBlue];
            std::size_t at = (static_cast<std::size_t>(y) * size + x) * 3;
            pixels[at] = static_cast<std::uint8_t>(colour.red);
            pixels[at + 1] = static_cast<std::uint8_t>(colour.green);
            pixels[at + 2] = static_cast<std::uint8_t>(colour.blue);
        }
    }
    return pixels;
}
