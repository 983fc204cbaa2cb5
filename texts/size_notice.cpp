// SPDX-License-Identifier: GPL-2.0-or-later
#include "texts/size_notice.h"

#include <string_view>

#include "texts/game_texts.h"

// Joins translated pieces with ASCII digits and punctuation, which have the same bytes in code
// page 866, so nothing needs re-encoding.
std::string sizeNotice(int columns, int lines) {
    std::string notice(std::string_view("Увеличьте окно терминала до 80 x 25"_text));
    notice += " (";
    notice += std::string_view("сейчас"_text);
    notice += " " + std::to_string(columns) + " x " + std::to_string(lines) + ")";
    return notice;
}
