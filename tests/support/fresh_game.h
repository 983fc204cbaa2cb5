// SPDX-License-Identifier: GPL-2.0-or-later
// Where every test and fuzz target of the game starts: the program as it stands at its start.
#pragma once

// Puts the test host, the whole PC (with the language chosen) and the game's own records
// (resetGameRecords: GameState, the text pages, the texts, the screen reader) back to program
// start.
void resetGame();
