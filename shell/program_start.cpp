// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/program_start.h"

#include "cabinet/screen_reader.h"
#include "console/text_page.h"
#include "game_state.h"
#include "texts/game_texts.h"

// Resets state shared across the program, so main runs it before replays, the host and the text
// lookup set theirs.
void resetGameRecords() {
    resetGameState();
    resetPageStates();
    useRussianTexts();
    stopScreenReader();
}
