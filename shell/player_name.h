// SPDX-License-Identifier: GPL-2.0-or-later
// The player's name, typed on the name line of the message box at start-up.
#pragma once

// Asks for the name under a blinking prompt and keeps it in gameState.playerName; returns on
// Enter with the prompt steady and the name on screen.
void enterPlayerName();
