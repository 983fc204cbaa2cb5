// SPDX-License-Identifier: GPL-2.0-or-later
// Where the tests and fuzz targets of the bet line's commands start: a fresh game with sound on
// and the cabinet drawn on its blue screen, then a round's bet line with digits typed, and the
// player's name behind its prompt.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "cabinet/cabinet.h"
#include "cabinet/labels.h"
#include "cabinet/name_writer.h"
#include "cabinet/places.h"
#include "cabinet/purse_lines.h"
#include "console/text_page.h"
#include "fresh_game.h"
#include "game_state.h"
#include "platform/console.h"
#include "hosts/headless/headless_host.h"

inline void drawFreshCabinet() {
    resetGame();
    gameState.soundEnabled = 1;
    pageTextColor(15);
    pageTextBackground(1);
    pageClearWindow();
    drawCabinet();
}

// The purse and an empty stake line as a round's bet line shows them, then the digits typed,
// the cursor behind them in light green.
inline void drawBetLineTyped(std::int32_t money, std::string_view typedDigits) {
    gameState.money = money;
    pageTextColor(10);
    drawMoneyLine();
    drawStakeLine();
    gameState.betText.assign(typedDigits);
    writeText(typedDigits);
}

// A game waiting at its bet line: the fresh cabinet, the player's name (up to 16 codes of code
// page 866) stored and shown behind its prompt as the game shows it, the purse, and the digits
// typed as the stake.
inline void drawBetLineOf(std::string_view cp866Name, std::int32_t money, std::string_view typedDigits) {
    drawFreshCabinet();
    std::fill(std::begin(gameState.playerName), std::end(gameState.playerName), std::uint8_t{0});
    std::copy(cp866Name.begin(), cp866Name.end(), gameState.playerName);
    pageTextColor(14);
    writeTextAt(namePromptPlace, namePrompt);
    writeName(cp866Name);
    drawBetLineTyped(money, typedDigits);
}
