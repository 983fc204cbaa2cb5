// SPDX-License-Identifier: GPL-2.0-or-later
#include "fresh_game.h"

#include "hosts/headless/headless_host.h"
#include "shell/program_start.h"

// Resets the platform first, then the game's records on it.
void resetGame() {
    resetPlatform();
    resetGameRecords();
}
