// The player's name, typed on the name line of the message box at start-up.
#pragma once

#include <string_view>

#include "platform/cp866.h"

// The label of the name line, at columns 32-42 of row 19; the name follows from column 43.
inline constexpr std::string_view namePrompt = "Ваше имя : "_cp866;

// Asks for the name under a blinking prompt and keeps it in gameState.playerName; returns on
// Enter with the prompt steady and the name on screen.
void enterPlayerName();
