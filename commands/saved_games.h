// Saving the game to a ".sav" file and loading one.
#pragma once

void saveGame();
void loadGame();
