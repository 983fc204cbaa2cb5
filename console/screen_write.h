// SPDX-License-Identifier: GPL-2.0-or-later
// Writing at a place: the cursor put with pageGotoXY, then the console write in the current
// colour. The drawing code's one way to say "this text at (x, y)".
#pragma once

#include <cstdint>
#include <string_view>

#include "console/text_page.h"
#include "platform/console.h"

// A screen position (column, row), 1-based.
struct Place {
    std::uint8_t x, y;
};

inline void gotoPlace(Place place) { pageGotoXY(place.x, place.y); }

inline void writeTextAt(std::uint8_t x, std::uint8_t y, std::string_view text) {
    pageGotoXY(x, y);
    writeText(text);
}

inline void writeTextAt(Place place, std::string_view text) { writeTextAt(place.x, place.y, text); }

inline void writeCharAt(std::uint8_t x, std::uint8_t y, std::uint8_t character) {
    pageGotoXY(x, y);
    writeChar(character);
}
