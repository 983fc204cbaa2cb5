// SPDX-License-Identifier: GPL-2.0-or-later
// The file-name prompt of the save and the load on the message line (row 17, columns 31-60).
#pragma once

// Asks for a file name behind a blinking "Введите имя файла : ". On return gameState.fileName
// holds what was typed (at most 8 characters, taken as typed) and gameState.lastKey is 27 when
// Esc cancelled (the message line then blank) or 0 when Enter accepted it (the prompt then steady).
// The current colour is yellow either way.
void promptFileName();
