// Where the tests and fuzz targets of the bet line's commands start: a fresh game with sound on
// and the cabinet drawn on its blue screen.
#pragma once

#include "console/text_page.h"
#include "game_state.h"
#include "platform/headless/headless_host.h"
#include "shell/cabinet.h"

inline void drawFreshCabinet() {
    resetAll();
    gameState.soundEnabled = 1;
    pageTextColor(15);
    pageTextBackground(1);
    pageClearWindow();
    drawCabinet();
}
