// Where every test and fuzz target of the game starts: the program as it stands at its start.
#pragma once

// Puts the test host, the platform and the game's own records (GameState, the text pages) back
// to program start.
void resetGame();
