// SPDX-License-Identifier: GPL-2.0-or-later
// The glyph shown for a code, and its look-alike where the locale makes the glyph not one cell.
#include "hosts/terminal/glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "platform/cp866.h"

namespace {

// Calls chooseGlyph with a code and a function that says how many cells a character takes, so the
// choice between the PC glyph and its look-alike does not depend on the machine's locale. Fixed
// width functions force each outcome; the last test passes the real wcwidth instead.
int oneCell(wchar_t) { return 1; }
int wideSymbols(wchar_t glyph) { return glyph >= 0x2000 ? 2 : 1; }  // faces, suits, boxes
int unprintable(wchar_t) { return -1; }

TEST(TerminalGlyphs, ShowsThePcGlyphWhenItTakesOneCell) {
    for (int code : {1, 3, 14, 36, 128, 205, 224, 254}) {
        EXPECT_EQ(chooseGlyph(static_cast<std::uint8_t>(code), oneCell), static_cast<wchar_t>(cp866Unicode[code]))
            << code;
    }
    // Code 0 comes out as a blank even though the width function accepts any glyph.
    EXPECT_EQ(chooseGlyph(0, oneCell), L' ');
}

TEST(TerminalGlyphs, FallsBackToOneCellLookAlikes) {
    struct Expected {
        int code;
        wchar_t glyph;
    };
    const Expected expected[] = {
        {1, L'o'}, {2, L'@'}, {3, L'H'}, {4, L'D'}, {5, L'C'},   {6, L'S'},   {14, L'*'},
        {196, L'-'}, {205, L'='}, {179, L'|'}, {186, L'|'}, {201, L'+'}, {197, L'+'}, {219, L'#'},
    };
    for (const Expected& entry : expected) {
        EXPECT_EQ(chooseGlyph(static_cast<std::uint8_t>(entry.code), wideSymbols), entry.glyph) << entry.code;
    }
    // With every width at -1, 128 ends as "?", while "$" comes back unchanged although its width
    // is refused too.
    EXPECT_EQ(chooseGlyph(128, unprintable), L'?');  // a Cyrillic letter the locale cannot show
    EXPECT_EQ(chooseGlyph('$', unprintable), L'$');
}

TEST(TerminalGlyphs, EveryGlyphIsOneCellInTheUtf8Locale) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale here";
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(chooseGlyph(static_cast<std::uint8_t>(code), [](wchar_t glyph) { return wcwidth(glyph); }),
                  static_cast<wchar_t>(cp866Unicode[code]))
            << code;
    }
    // The locale belongs to the whole process, so it is put back for the tests that run later.
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
