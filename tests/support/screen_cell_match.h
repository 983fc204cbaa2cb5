// SPDX-License-Identifier: GPL-2.0-or-later
// Whether a cell of the terminal shows a cell of the game's screen, and both in words.
#pragma once

#include <string>

#include "tmux_harness.h"

// Its glyph, its background, and its foreground but for a blank's, which is invisible; a blinking
// cell may be caught in its hidden phase, as a blank or its glyph in the background colour.
inline bool cellShows(const ScreenCell& cell, const std::string& glyph, int foreground, int background, bool blinking) {
    bool hidden = blinking && (cell.glyph == " " || cell.foreground == cell.background);
    return (cell.glyph == glyph || (blinking && cell.glyph == " ")) && cell.background == background &&
           (glyph == " " || hidden || cell.foreground == foreground);
}

// "'$' 14 on 1"
inline std::string cellInWords(const std::string& glyph, int foreground, int background) {
    return "'" + glyph + "' " + std::to_string(foreground) + " on " + std::to_string(background);
}
