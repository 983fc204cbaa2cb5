// SPDX-License-Identifier: GPL-2.0-or-later
// Whether a translation can stand in for its Russian text: every character in code page 866, and
// as many cells as the Russian fills (Fit::exactly) or at most as many (Fit::upTo), or any number
// for a text only a screen reader speaks (Fit::spoken); whether a
// catalogue's name for the help file can be one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "texts/game_texts.h"

// The cells a UTF-8 text fills on the screen, one a character; nothing when a character is not
// in code page 866.
std::optional<std::size_t> cellsOf(std::string_view utf8);

// Empty when the translation (UTF-8) fits its text; otherwise what is wrong, naming the text.
std::string translationFault(const TextSource& source, std::string_view translation);

// True for a name a help file can have in the directories the help is looked for in: no
// directory in it, and no control code.
bool isPlainFileName(std::string_view name);
