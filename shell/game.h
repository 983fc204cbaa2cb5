// The program's start-up, the round loop with its result announcement, and the end of the game.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/cp866.h"

// The result labels of the message box: win at (32,21), loss at (47,21).
inline constexpr std::string_view winLabel = "   Победа"_cp866;
inline constexpr std::string_view lossLabel = "  Пpоигpыш"_cp866;

[[noreturn]] void runGame();  // start-up, then rounds until the game ends
void startUp();
[[noreturn]] void roundLoop();
void playRound();  // one turn of the round loop

void drawMoneyLine();
void drawStakeLine();
void resetResultArea();
void announceResult();
void sweepSpeaker(std::int16_t firstStep, std::int16_t lastStep);
std::int32_t winAmount(std::int16_t outcome, std::int32_t stake);
[[noreturn]] void gameOver();
