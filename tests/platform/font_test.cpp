// SPDX-License-Identifier: GPL-2.0-or-later
// The PSF loader on small fonts built here: both formats, plain and gzipped files, and every
// way a file can fail to be the 8 x 16 font the text mode needs.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/vga/font_file.h"
#include "tests/support/temp_directory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The lowest byte goes first: 48 becomes 0x30 and three zero bytes.
void appendLittleEndian32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Glyph g's row r is the byte g ^ r * 17: every glyph and row distinct enough to catch an offset.
void appendGlyphs(Bytes& bytes, int count, int height = glyphHeight) {
    // Glyph 65, row 7 is 65 ^ 119 = 54. The cast keeps the low eight bits, so glyph 256 repeats
    // glyph 0.
    for (int glyph = 0; glyph < count; ++glyph)
        for (int row = 0; row < height; ++row) bytes.push_back(static_cast<std::uint8_t>(glyph ^ (row * 17)));
}

// The mode and the number of glyphs are not matched here: bit 0 of the mode announces 512 glyphs,
// so the caller has to pass both.
Bytes psf1(std::uint8_t mode, std::uint8_t height, int glyphs) {
    Bytes bytes = {0x36, 0x04, mode, height};
    appendGlyphs(bytes, glyphs, height);
    return bytes;
}

// Builds a file whose header agrees with its glyphs for any size, so that a refusal comes from the
// size itself: 9 pixels need 2 bytes a row, and 16 rows make 32 bytes a glyph.
Bytes psf2(std::uint32_t width, std::uint32_t height, std::uint32_t length, std::uint32_t headerSize = 32) {
    Bytes bytes = {0x72, 0xB5, 0x4A, 0x86};
    std::uint32_t rowBytes = (width + 7) / 8;
    // In the format's order: version, header size, flags, number of glyphs, bytes per glyph,
    // height, width. With the four magic bytes they fill the 32 bytes of the default header.
    for (std::uint32_t field : {0u, headerSize, 0u, length, rowBytes * height, height, width}) appendLittleEndian32(bytes, field);
    // A size of 48 adds 16 filler bytes; one below 32 would cut off the fields just written, so
    // tests that need such a header patch the finished bytes.
    bytes.resize(headerSize, 0xEE);  // an extended header the parser must skip
    appendGlyphs(bytes, static_cast<int>(length), static_cast<int>(rowBytes * height));
    return bytes;
}

void expectTestGlyphs(const FontOrError& loaded) {
    // Fatal, so that a missing font is not dereferenced below. It leaves only this helper, and the
    // calling test goes on to its next font.
    ASSERT_TRUE(loaded.font) << loaded.error;
    for (int glyph : {0, 1, 65, 196, 255})
        for (int row : {0, 7, 15})
            EXPECT_EQ(loaded.font->glyphs[glyph][row], static_cast<std::uint8_t>(glyph ^ (row * 17))) << glyph << "/" << row;
}

TEST(FontParser, ReadsBothFormatsAndTakesTheFirst256Glyphs) {
    expectTestGlyphs(parseFont(psf1(0x00, 16, 256)));
    expectTestGlyphs(parseFont(psf1(0x03, 16, 512)));  // 512 glyphs and a Unicode table flag
    expectTestGlyphs(parseFont(psf2(8, 16, 256)));
    expectTestGlyphs(parseFont(psf2(8, 16, 512, 48)));
}

TEST(FontParser, RefusesWhatIsNotAnEightBySixteenFont) {
    Bytes truncated = psf1(0x00, 16, 256);
    // One byte short is the closest miss, which catches a size check that is off by one.
    truncated.pop_back();
    Bytes shortPsf2 = psf2(8, 16, 256);
    shortPsf2.resize(20);
    Bytes headerInsideFields = psf2(8, 16, 256);
    // Changing the low byte is enough, as the other three bytes of 32 are zero.
    headerInsideFields[8] = 16;  // the header size, byte 8 of the header
    // A header size near 4 GiB: added to the glyphs' size it wraps where size_t has 32 bits.
    Bytes headerBeyondTheFile = psf2(8, 16, 256);
    // The 256 glyphs take 4096 bytes, or 0x1000, so a 32-bit sum with this size comes to exactly 0
    // and would seem to fit in any file.
    const std::uint8_t hugeHeaderSize[] = {0x00, 0xF0, 0xFF, 0xFF};  // 0xFFFFF000, little-endian
    std::copy(std::begin(hugeHeaderSize), std::end(hugeHeaderSize), headerBeyondTheFile.begin() + 8);
    struct Case {
        Bytes bytes;
        const char* error;
    } cases[] = {
        {{}, "not a PSF font"},
        {{'h', 'e', 'l', 'l', 'o'}, "not a PSF font"},
        {{0x36, 0x04, 0x00}, "the file ends inside its header"},
        {psf1(0x00, 14, 256), "glyphs of 8 x 14 pixels, not 8 x 16"},
        {truncated, "the file ends inside its glyphs"},
        {shortPsf2, "the file ends inside its header"},
        {psf2(9, 16, 256), "glyphs of 9 x 16 pixels, not 8 x 16"},
        {psf2(8, 8, 256), "glyphs of 8 x 8 pixels, not 8 x 16"},
        {psf2(8, 16, 128), "128 glyphs, fewer than 256"},
        {headerInsideFields, "a header shorter than its fields"},
        {headerBeyondTheFile, "the file ends inside its glyphs"},
    };
    for (const Case& c : cases) {
        FontOrError loaded = parseFont(c.bytes);
        EXPECT_FALSE(loaded.font);
        EXPECT_EQ(loaded.error, c.error);
    }
}

TEST(FontFile, ReadsPlainAndGzippedFiles) {
    TempDirectory dir;
    Bytes font = psf1(0x00, 16, 256);
    std::string plain = dir.file("plain.psf", std::string(font.begin(), font.end()));
    std::string packed = dir / "packed.psf.gz";
    gzFile out = gzopen(packed.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // gzwrite returns the number of uncompressed bytes it took, or 0 on an error.
    ASSERT_EQ(gzwrite(out, font.data(), static_cast<unsigned>(font.size())), static_cast<int>(font.size()));
    // Has to come before the font is read: closing writes out the data still buffered and the end
    // of the gzip stream.
    gzclose(out);
    expectTestGlyphs(readFontFile(plain));
    expectTestGlyphs(readFontFile(packed));
}

// The three paths fail at different stages: opening the file, checking what kind of file it is,
// and parsing its bytes. Each message must still start with the path.
TEST(FontFile, NamesThePathAndTheReasonWhenThereIsNoFont) {
    TempDirectory dir;
    std::string text = dir.file("notes.txt", "not a font");
    struct Case {
        std::string path, error;
    } cases[] = {
        {dir / "missing.psf", "font " + (dir / "missing.psf") + ": No such file or directory"},
        {dir.path.string(), "font " + dir.path.string() + ": not a regular file"},
        {text, "font " + text + ": not a PSF font"},
    };
    for (const Case& c : cases) {
        FontOrError loaded = readFontFile(c.path);
        EXPECT_FALSE(loaded.font);
        EXPECT_EQ(loaded.error, c.error);
    }
}

TEST(FontFile, TheEnvironmentNamesAnotherFont) {
    ::setenv("KESTROM_FONT", "/somewhere/else.psf", 1);
    EXPECT_EQ(fontFilePath(), "/somewhere/else.psf");
    ::unsetenv("KESTROM_FONT");
    // The variable belongs to the whole process, so it is removed before the default is checked
    // and does not reach later tests.
    EXPECT_EQ(fontFilePath(), KESTROM_DEFAULT_FONT);
}

}  // namespace
