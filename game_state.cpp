#include "game_state.h"

#include <new>

GameState gameState;

void resetGameState() {
    gameState.~GameState();
    new (&gameState) GameState();
}
