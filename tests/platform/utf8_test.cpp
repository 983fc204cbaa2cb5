// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.h"

namespace {

std::u32string decodeAll(std::string_view text) {
    std::u32string decoded;
    for (std::size_t pos = 0; pos < text.size();) decoded += decodeUtf8(text, pos);
    return decoded;
}

}  // namespace

TEST(Utf8, EveryLengthRoundTrips) {
    for (char32_t ch : {U'A', U'\u007F', U'\u0080', U'Я', U'\u07FF', U'\u0800', U'╬', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
        std::string bytes;
        appendUtf8(bytes, ch);
        std::size_t pos = 0;
        EXPECT_EQ(decodeUtf8(bytes, pos), ch) << static_cast<std::uint32_t>(ch);
        EXPECT_EQ(pos, bytes.size());
    }
}

TEST(Utf8, MalformedInputGivesAReplacementPerBadByteAndResynchronises) {
    struct Case {
        std::string_view text;
        std::u32string decoded;
    };
    const Case cases[] = {
        {"\x80" "A", U"\uFFFDA"},           // a continuation byte without a lead
        {"\xD0" "A", U"\uFFFDA"},           // a lead without its continuation
        {"\xE2\x95", U"\uFFFD\uFFFD"},      // cut off at the end of the text
        {"\xFF" "Я", U"\uFFFDЯ"},           // no lead byte at all
        {"\xF0\x9F\x98" "A", U"\uFFFD\uFFFD\uFFFDA"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},              // "/" in an overlong form, as the lead C0
        {"\xE0\x80\xAF" "A", U"\uFFFD\uFFFD\uFFFDA"},  // "/" overlong in three bytes
        {"\xF0\x80\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // and in four
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},        // a surrogate, U+D800
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(decodeAll(c.text), c.decoded) << testing::PrintToString(c.text);
}
