// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8, the encoding of the texts the game's source and the host's screen and file names use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Decodes one UTF-8 sequence at text[pos]; advances pos. Malformed input yields U+FFFD and
// advances one byte, so decoding always makes progress.
constexpr char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || pos + extra >= text.size()) {
        ++pos;
        return U'\uFFFD';
    }
    char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return U'\uFFFD';
        }
        ch = (ch << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return ch;
}

// The UTF-8 bytes of one Unicode character, appended.
void appendUtf8(std::string& out, char32_t ch);
