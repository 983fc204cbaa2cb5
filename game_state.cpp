// SPDX-License-Identifier: GPL-2.0-or-later
#include "game_state.h"

#include <new>

// Holds the one global state and resets it by destroying and rebuilding it in place, so references
// to it stay usable.
GameState gameState;

void resetGameState() {
    gameState.~GameState();
    new (&gameState) GameState();
}
