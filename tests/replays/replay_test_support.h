// SPDX-License-Identifier: GPL-2.0-or-later
// What the replay tests of this directory share: the window's screen font, which they draw the
// test host's screen with, and a replay's text cut right after one of its rounds.
#pragma once

#include <string>

#include "hosts/vga/font_file.h"

inline const Font& screenFont() {
    static const Font font = *readFontFile(KESTROM_FONT_PATH).font;
    return font;
}

// The text up to the check after the round line at (a position of the "\n" before it): a
// replay whole to the end of that round.
inline std::string cutAtRound(const std::string& text, std::size_t at) {
    return text.substr(0, text.find('\n', text.find("\ncheck ", at) + 1) + 1);
}

inline std::string cutAfterRound(const std::string& text, int round) {
    return cutAtRound(text, text.find("\nround " + std::to_string(round) + "\n"));
}
