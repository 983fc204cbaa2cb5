// The program's start-up, the round loop with its result announcement, and the end of the game.
#pragma once

#include <cstdint>

[[noreturn]] void runGame();  // start-up, then rounds until the game ends
void startUp();
[[noreturn]] void roundLoop();
void playRound();  // one turn of the round loop

void resetResultArea();
void announceResult();
void sweepSpeaker(std::int16_t firstStep, std::int16_t lastStep);
std::int32_t winAmount(std::int16_t outcome, std::int32_t stake);
[[noreturn]] void gameOver();
