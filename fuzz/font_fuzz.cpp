// SPDX-License-Identifier: GPL-2.0-or-later
// The PSF font parser over any bytes. Every input gives a font or a reason, never both; a font
// comes only from a PSF 1 or PSF 2 header of 8 x 16 glyphs, 256 of them at least, whose glyphs
// all lie inside the bytes, and its glyph k is the 16 bytes at the header's end plus 16 k. The
// parser reads no byte outside the input (AddressSanitizer watches; the target is also built for
// 32 bits, where a size read from the header can wrap a sum).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_support.h"
#include "hosts/vga/font.h"

namespace {

std::uint32_t littleEndian32(const std::uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Where the glyphs start by the header, or 0 when the bytes hold no 8 x 16 PSF header.
std::uint64_t glyphsOffset(const std::uint8_t* data, std::size_t size) {
    if (size >= 4 && data[0] == 0x36 && data[1] == 0x04 && data[3] == 16) return 4;
    const std::uint8_t psf2[] = {0x72, 0xB5, 0x4A, 0x86};
    if (size < 32 || !std::equal(psf2, psf2 + 4, data)) return 0;
    bool eightBySixteen = littleEndian32(data + 20) == 16 && littleEndian32(data + 24) == 16 && littleEndian32(data + 28) == 8;
    bool enoughGlyphs = littleEndian32(data + 16) >= 256;
    std::uint32_t headerSize = littleEndian32(data + 8);
    return eightBySixteen && enoughGlyphs && headerSize >= 32 ? headerSize : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FontOrError parsed = parseFont(std::span<const std::uint8_t>(data, size));
    require(parsed.font.has_value() != !parsed.error.empty(), "a font or a reason, never both");
    std::uint64_t offset = glyphsOffset(data, size);
    bool glyphsInside = offset != 0 && offset + std::uint64_t{glyphCount} * glyphHeight <= size;
    require(parsed.font.has_value() == glyphsInside, "a font exactly when its header and glyphs are whole");
    if (!parsed.font) return 0;
    for (std::size_t code = 0; code < glyphCount; ++code) {
        const std::uint8_t* stored = data + offset + code * glyphHeight;
        require(std::equal(stored, stored + glyphHeight, parsed.font->glyphs[code].begin()), "each glyph is its bytes");
    }
    return 0;
}
