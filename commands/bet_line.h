// SPDX-License-Identifier: GPL-2.0-or-later
// The bet line: the stake typed into the purse box, and the command keys served while it waits.
#pragma once

#include <string>
#include <vector>

// Collects the stake's digits at the cursor (column 43 of row 7, light green on blue) and serves
// F1, F2, F3, F4 and F10 meanwhile; returns on Enter with gameState.bet set. F1's help is also
// looked for in the help directories (installedHelpDirectories() for the game).
void enterBet(const std::vector<std::string>& helpDirectories);
// F4: switches gameState.soundEnabled and redraws the sound indicator.
void toggleSound();
// F10: asks on the message line; "0" returns to the bet line, any other key ends the program
// with exit code 1.
void confirmExit();

// The bracket of every command served from the bet line: the bet line's cursor is kept in
// gameState.savedX/savedY before the command writes elsewhere, and given back with light green
// (on the blue background) when it ends, so that the typing goes on where it was.
void saveBetLinePosition();
void returnToBetLine();
