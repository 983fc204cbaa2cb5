// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/glyphs.h"

#include <array>
#include <cwchar>

#include "platform/cp866.h"

namespace {

// Settles once which one-cell character stands for each code, so that drawing a cell is a plain
// table lookup. prepareGlyphs has to run after the locale is set, as wcwidth measures by it, and
// before glyphFor, which returns null characters until then.
std::array<wchar_t, 256> glyphs;

struct LookAlike {
    char16_t glyph;
    char ascii;
};

// The reel symbols stay told apart: the suits by their initials.
constexpr LookAlike lookAlikes[] = {
    {u'\u263A', 'o'}, {u'\u263B', '@'}, {u'\u2665', 'H'}, {u'\u2666', 'D'}, {u'\u2663', 'C'},
    {u'\u2660', 'S'}, {u'─', '-'},      {u'═', '='},      {u'│', '|'},      {u'║', '|'},
    {u'░', ':'},      {u'▒', '%'},      {u'▓', '#'},      {u'█', '#'},      {u'▄', '#'},
    {u'▌', '#'},      {u'▐', '#'},      {u'▀', '#'},      {u'■', '#'},      {u'\u00A0', ' '},
};

// The table goes first: ─ is listed and becomes -, while ┌ is not and falls to the range test,
// which gives +.
char lookAlike(char16_t glyph) {
    for (const LookAlike& entry : lookAlikes) {
        if (entry.glyph == glyph) return entry.ascii;
    }
    if (glyph >= u'\u2500' && glyph <= u'\u257F') return '+';  // corners and junctions
    if (glyph < 0x80) return static_cast<char>(glyph);
    return glyph < 0x2000 ? '?' : '*';  // letters, then the symbols of codes 7-31
}

}  // namespace

wchar_t chooseGlyph(std::uint8_t code, GlyphWidth width) {
    wchar_t glyph = cp866Unicode[code];
    // wcwidth gives 2 for a wide character and -1 for an unprintable one; both take the
    // look-alike.
    if (width(glyph) == 1) return glyph;
    return static_cast<wchar_t>(lookAlike(cp866Unicode[code]));
}

void prepareGlyphs() {
    for (int code = 0; code < 256; ++code) {
        glyphs[code] = chooseGlyph(static_cast<std::uint8_t>(code), [](wchar_t glyph) { return wcwidth(glyph); });
    }
}

wchar_t glyphFor(std::uint8_t code) { return glyphs[code]; }
