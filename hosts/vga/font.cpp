// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/vga/font.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::uint8_t psf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t psf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint8_t psf1Has512Glyphs = 0x01;
constexpr std::size_t psf2HeaderFields = 8;  // magic, version, header size, flags, length, glyph size, height, width

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
    // The size is compared first, so a file shorter than the magic is never read past its end.
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // The top byte is widened before the shift because, promoted to a signed int, a value of 0x80
    // or more would reach the sign bit. The caller makes sure that four bytes exist from at on.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::string sizeError(std::uint32_t width, std::uint32_t height) {
    return "glyphs of " + std::to_string(width) + " x " + std::to_string(height) + " pixels, not 8 x 16";
}

// The glyphs stored from offset on, each glyphHeight bytes, when the file holds enough of them.
FontOrError takeGlyphs(std::span<const std::uint8_t> bytes, std::size_t offset, std::uint64_t stored) {
    if (stored < glyphCount) return {{}, std::to_string(stored) + " glyphs, fewer than 256"};
    // Compared without a sum that could wrap where size_t has 32 bits: the offset is the file's own.
    constexpr std::size_t glyphBytes = std::size_t{glyphCount} * glyphHeight;
    // The first test keeps the subtraction in the second from wrapping below zero. The glyphs take
    // 256 * 16 = 4096 bytes, so with an offset of 4 a file of 4099 bytes is refused and one of
    // 4100 passes.
    if (offset > bytes.size() || bytes.size() - offset < glyphBytes) return {{}, "the file ends inside its glyphs"};
    Font font;
    for (std::size_t code = 0; code < glyphCount; ++code) {
        auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset + code * glyphHeight);
        std::copy(first, first + glyphHeight, font.glyphs[code].begin());
    }
    return {font, {}};
}

FontOrError parsePsf1(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return {{}, "the file ends inside its header"};
    // PSF 1 stores only a height, in byte 3; its glyphs are always 8 pixels wide, so the message
    // takes the width from the constant.
    if (bytes[3] != glyphHeight) return {{}, sizeError(glyphWidth, bytes[3])};
    return takeGlyphs(bytes, 4, (bytes[2] & psf1Has512Glyphs) != 0 ? 512 : 256);
}

FontOrError parsePsf2(std::span<const std::uint8_t> bytes) {
    // Eight fields of four bytes make 32, and the last read below ends at byte 31, so this check
    // has to come before them all.
    if (bytes.size() < psf2HeaderFields * 4) return {{}, "the file ends inside its header"};
    std::uint32_t headerSize = littleEndian32(bytes, 8);
    std::uint32_t length = littleEndian32(bytes, 16);
    std::uint32_t glyphSize = littleEndian32(bytes, 20);
    std::uint32_t height = littleEndian32(bytes, 24);
    std::uint32_t width = littleEndian32(bytes, 28);
    if (width != glyphWidth || height != glyphHeight) return {{}, sizeError(width, height)};
    if (glyphSize != glyphHeight) return {{}, "glyphs of " + std::to_string(glyphSize) + " bytes, not 16"};
    // A smaller offset would take header fields for glyph rows. A larger one is accepted and skips
    // the extra bytes; takeGlyphs checks it against the file's size.
    if (headerSize < psf2HeaderFields * 4) return {{}, "a header shorter than its fields"};
    return takeGlyphs(bytes, headerSize, length);
}

}  // namespace

FontOrError parseFont(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, psf1Magic)) return parsePsf1(bytes);
    if (startsWith(bytes, psf2Magic)) return parsePsf2(bytes);
    return {{}, "not a PSF font"};
}
