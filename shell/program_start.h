// SPDX-License-Identifier: GPL-2.0-or-later
// The game's own records as the program starts: GameState, the text pages, the texts in the
// game's own language, and no screen reader with nothing heard. The program begins with it, and
// every test of the game begins from it, so that a test starts where the program does.
#pragma once

void resetGameRecords();
