// SPDX-License-Identifier: GPL-2.0-or-later
#include "fresh_game.h"

#include "console/text_page.h"
#include "game_state.h"
#include "hosts/headless/headless_host.h"
#include "texts/game_texts.h"

void resetGame() {
    resetPlatform();
    resetGameState();
    resetPageStates();
    useRussianTexts();
}
