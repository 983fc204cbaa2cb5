// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 text as the screen shows it: one character a cell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A byte that begins a character (not a continuation byte 10xxxxxx).
inline bool beginsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The cells a UTF-8 text fills.
inline int cellsOf(std::string_view utf8) {
    int cells = 0;
    for (char byte : utf8) cells += beginsCharacter(byte);
    return cells;
}

// The text's characters, each as its UTF-8 bytes.
inline std::vector<std::string> charactersOf(std::string_view utf8) {
    std::vector<std::string> characters;
    for (char byte : utf8) {
        if (beginsCharacter(byte) || characters.empty()) characters.emplace_back();
        characters.back() += byte;
    }
    return characters;
}
