// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "platform/cp866.h"

// Pins the code page mapping in both directions, from Unicode to bytes and from bytes to the
// glyphs a PC shows for them, control codes included.
TEST(Cp866, LiteralsAreTheCodePageBytes) {
    EXPECT_EQ("Иван"_cp866, std::string_view("\x88\xA2\xA0\xAD"));
    EXPECT_EQ("═║╔╗╚╝─│┼"_cp866, std::string_view("\xCD\xBA\xC9\xBB\xC8\xBC\xC4\xB3\xC5"));
    EXPECT_EQ("☺☻♥♦♣♠♫"_cp866, std::string_view("\x01\x02\x03\x04\x05\x06\x0E"));
    // The Latin p in these words stays Latin.
    EXPECT_EQ("Пpо"_cp866, std::string_view("\x8Fp\xAE"));
}

TEST(Cp866, EveryCodeButZeroRoundTripsThroughUnicode) {
    for (int code = 1; code < 256; ++code) {
        EXPECT_EQ(unicodeToCp866(cp866Unicode[code]), code) << code;
    }
    // Code 0 displays as a space, but a space encodes to 32, so 0 cannot survive the round trip.
    EXPECT_EQ(cp866Unicode[0], u' ');
    EXPECT_EQ(unicodeToCp866(U' '), 32);
}

TEST(Cp866, ControlCodesShowAsThePcGlyphs) {
    std::string codes;
    for (int code = 1; code < 32; ++code) codes += static_cast<char>(code);
    codes += '\x7F';
    EXPECT_EQ(cp866ToUtf8(codes), "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂");
    // The length is explicit because the text starts with a zero byte, which would otherwise end
    // it at once.
    EXPECT_EQ(cp866ToUtf8(std::string_view("\x00\x01\x0E\x1B\x7F", 5)), " ☺♫←⌂");
}

TEST(Cp866, ACharacterOutsideTheCodePageHasNoCode) {
    EXPECT_EQ(unicodeToCp866(U'€'), -1);
    EXPECT_EQ(unicodeToCp866(U'Ё'), 0xF0);
}
