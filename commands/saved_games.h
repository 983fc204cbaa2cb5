// SPDX-License-Identifier: GPL-2.0-or-later
// Saving the game to a ".sav" file and loading one, from the bet line.
#pragma once

// F2: asks for a file name and writes playerName and money to it in the current directory,
// asking first when a file of that name exists there or along PATH; back to the bet line.
void saveGame();
// F3: asks for a file name, replaces playerName and money from that file, redraws the name line,
// the purse and an empty stake field, and restarts the stake entry; back to the bet line.
void loadGame();
