// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8, the encoding of the texts the game's source and the host's screen and file names use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length of the UTF-8 sequence a byte begins: 1 for ASCII, 2 to 4 for the lead bytes a
// well-formed sequence may start with, 0 for any other byte (a continuation byte, C0, C1, F5-FF).
constexpr std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. Only well-formed sequences decode: an
// overlong form, a surrogate, a code point beyond U+10FFFF, a sequence cut short or a stray byte
// yields U+FFFD and advances one byte, so decoding always makes progress.
constexpr char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t length = utf8SequenceLength(byte(pos));
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return U'\uFFFD';
    }
    constexpr unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t ch = byte(pos) & leadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return U'\uFFFD';
        }
        ch = (ch << 6) | (byte(pos + i) & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};  // below: an overlong form
    if (ch < smallest[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ++pos;
        return U'\uFFFD';
    }
    pos += length;
    return ch;
}

// The UTF-8 bytes of one Unicode character, appended.
void appendUtf8(std::string& out, char32_t ch);
