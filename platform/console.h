// SPDX-License-Identifier: GPL-2.0-or-later
// Console output at the cursor of page 0 in code page 866: the console colour, the output
// window, wrapping at the window's right edge and scrolling at its bottom, and the controls
// 7 (bell), 8 (left), 10 (line feed) and 13 (carriage return). Also the echoed line input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/keyboard.h"  // isConsoleControl: the codes writeChar acts on instead of writing their glyphs

void writeChar(std::uint8_t character);
void writeText(std::string_view text);
void writeNumber(std::int32_t number);

void consoleTextColor(std::uint8_t color);       // 16 and up: color AND 15, blinking
void consoleTextBackground(std::uint8_t color);  // color AND 7
void consoleWindow(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2);

// Echoes printable keys at the cursor until Enter, then moves to the start of the next row; the
// text is dropped. The echo takes at most room keys, and never the window's last column, so it
// stays on the cursor's row in the cells the caller has free and Backspace (the last key) and Esc
// (all of them) erase all it shows; further keys, and extended keys, are not taken.
void readConsoleLine(std::size_t room);

std::uint8_t consoleAttribute();  // the attribute the next character is written in
