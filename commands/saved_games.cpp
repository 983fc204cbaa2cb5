// Saving the game to a ".sav" file and loading one. Stand-ins until saved games exist: each hands
// the bet line back untouched.
#include "commands/saved_games.h"

#include "commands/bet_line.h"

void saveGame() {
    saveBetLinePosition();
    returnToBetLine();
}

void loadGame() {
    saveBetLinePosition();
    returnToBetLine();
}
