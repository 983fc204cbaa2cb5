// The file-name prompt of the save and the load on the message line (row 17, columns 31-60), and
// the safe way to show a typed or loaded name there.
#pragma once

#include <string_view>

// Asks for a file name behind a blinking "Введите имя файла : ". On return gameState.fileName
// holds what was typed (at most 8 characters, taken as typed) and gameState.lastKey is 27 when
// Esc cancelled (the message line then blank) or 0 when Enter accepted it (the prompt then steady).
// The current colour is yellow either way.
void promptFileName();

// Writes the text at the cursor, each code as its glyph except the console's control codes
// (7, 8, 10 and 13), which are shown as "?": a name never rings or moves the cursor.
void writeName(std::string_view name);

