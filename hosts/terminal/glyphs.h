// SPDX-License-Identifier: GPL-2.0-or-later
// The character the terminal shows for each code page 866 code: the PC's glyph when the locale
// gives it exactly one cell, else a one-cell ASCII look-alike, so the 80-column grid never shifts.
#pragma once

#include <cstdint>

using GlyphWidth = int (*)(wchar_t);

wchar_t chooseGlyph(std::uint8_t code, GlyphWidth width);

void prepareGlyphs();  // measures every glyph with wcwidth in the current locale
wchar_t glyphFor(std::uint8_t code);
