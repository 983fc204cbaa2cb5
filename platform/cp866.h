// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 866 <-> Unicode. Codes 1-31 and 127 are shown as the PC's text mode shows them
// (faces, suits, arrows ...), code 0 as a blank. The literal operator _cp866 converts UTF-8
// source text at compile time and fails the build on a character code page 866 lacks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/utf8.h"

inline constexpr std::array<char16_t, 256> cp866Unicode = {
    // clang-format off
    u' ',    u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~', u'\u2302',
    // 128-175: А-Я, а-п
    u'А', u'Б', u'В', u'Г', u'Д', u'Е', u'Ж', u'З', u'И', u'Й', u'К', u'Л', u'М', u'Н', u'О', u'П',
    u'Р', u'С', u'Т', u'У', u'Ф', u'Х', u'Ц', u'Ч', u'Ш', u'Щ', u'Ъ', u'Ы', u'Ь', u'Э', u'Ю', u'Я',
    u'а', u'б', u'в', u'г', u'д', u'е', u'ж', u'з', u'и', u'й', u'к', u'л', u'м', u'н', u'о', u'п',
    // 176-223: shades and box drawing
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    // 224-255: р-я, Ё ё Є є Ї ї Ў ў, ° ∙ · √ № ¤ ■ nbsp
    u'р', u'с', u'т', u'у', u'ф', u'х', u'ц', u'ч', u'ш', u'щ', u'ъ', u'ы', u'ь', u'э', u'ю', u'я',
    u'Ё', u'ё', u'Є', u'є', u'Ї', u'ї', u'Ў', u'ў', u'°', u'∙', u'·', u'√', u'№', u'¤', u'■', u'\u00A0',
    // clang-format on
};

// The code page 866 code of a Unicode character, or -1 when it has none. Code 0 is never
// returned: a blank maps to 32.
constexpr int unicodeToCp866(char32_t ch) {
    if (ch < 0x80 && ch >= 0x20 && ch != 0x7F) return static_cast<int>(ch);
    for (int code = 1; code < 256; ++code) {
        if (code >= 0x20 && code < 0x7F) continue;
        if (cp866Unicode[code] == ch) return code;
    }
    return -1;
}

// Passes the code page 866 code of each character of the UTF-8 text to put, in order; false, and
// nothing more passed, at the first character code page 866 lacks.
template <typename Put>
constexpr bool encodeCp866(std::string_view utf8, Put put) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        int code = unicodeToCp866(decodeUtf8(utf8, pos));
        if (code < 0) return false;
        put(static_cast<char>(code));
    }
    return true;
}

// Each byte as the character the PC shows for it (code 0 as a blank).
std::string cp866ToUtf8(std::string_view text);

namespace cp866_detail {

template <std::size_t N>
struct Utf8Literal {
    char text[N];
    constexpr Utf8Literal(const char (&source)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = source[i];
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

template <std::size_t N>
struct Encoded {
    char bytes[N] = {};
    std::size_t length = 0;
};

void characterMissingFromCodePage866();  // not constexpr: calling it at compile time fails the build

template <Utf8Literal Source>
consteval auto encode() {
    Encoded<sizeof(Source.text)> out;
    if (!encodeCp866(Source.view(), [&](char code) { out.bytes[out.length++] = code; }))
        characterMissingFromCodePage866();
    return out;
}

template <Utf8Literal Source>
inline constexpr auto encoded = encode<Source>();

}  // namespace cp866_detail

// "Ваше имя : "_cp866 is the string_view of the code page 866 bytes, stored statically.
template <cp866_detail::Utf8Literal Source>
constexpr std::string_view operator""_cp866() {
    return {cp866_detail::encoded<Source>.bytes, cp866_detail::encoded<Source>.length};
}
