// Where the tests and fuzz targets of the bet line's commands start: a fresh game with sound on
// and the cabinet drawn on its blue screen, then a round's bet line with digits typed.
#pragma once

#include <cstdint>
#include <string_view>

#include "cabinet/cabinet.h"
#include "cabinet/purse_lines.h"
#include "console/text_page.h"
#include "fresh_game.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/headless/headless_host.h"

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
