// Writing at a place: the cursor put with pageGotoXY, then the console write in the current
// colour. The drawing code's one way to say "this text at (x, y)".
#pragma once

#include <cstdint>
#include <string_view>

#include "console/text_page.h"
#include "platform/console.h"

inline void writeTextAt(std::uint8_t x, std::uint8_t y, std::string_view text) {
    pageGotoXY(x, y);
    writeText(text);
}

inline void writeCharAt(std::uint8_t x, std::uint8_t y, std::uint8_t character) {
    pageGotoXY(x, y);
    writeChar(character);
}
