// SPDX-License-Identifier: GPL-2.0-or-later
// The program's start-up, the round loop with its result announcement, and the end of the game.
#pragma once

#include <cstdint>

[[noreturn]] void runGame();  // start-up, then rounds until the game ends
void startUp();
[[noreturn]] void roundLoop();
void playRound();  // one turn of the round loop

void resetResultArea();
// Lights the win with its amount, or the loss with the stake, and sweeps the speaker. A win
// shows what the payout rules added to the purse: the stake's multiple, less where the purse
// stopped at its 32-bit limit.
void announceResult(std::int32_t paid);
void sweepSpeaker(std::int16_t firstStep, std::int16_t lastStep);
[[noreturn]] void gameOver();
