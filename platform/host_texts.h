// SPDX-License-Identifier: GPL-2.0-or-later
// The texts a host shows of its own, outside the game's screen, in the game's language. The game
// sets them once its texts are chosen; a host reads them here, knowing nothing of the game's texts.
#pragma once

#include <string>

// The notice for a terminal of this many columns and lines, in code page 866.
using SizeNoticeText = std::string (*)(int columns, int lines);

void setSizeNoticeText(SizeNoticeText text);

// What the game set for that size; empty before it set anything.
std::string sizeNoticeText(int columns, int lines);
