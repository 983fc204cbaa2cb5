// SPDX-License-Identifier: GPL-2.0-or-later
// The bet line and its command keys: the stake's digits with Backspace and a six-digit limit,
// Enter to bet, F1 help, F2 save, F3 load, F4 sound on and off, F10 leave after a question.
// Keys are told apart by their code alone, so a function key's scan code and the plain character
// with the same code (";" for F1, "D" for F10 ...) do the same.
#include "commands/bet_line.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cabinet/cabinet.h"
#include "cabinet/labels.h"
#include "cabinet/places.h"
#include "commands/decimal_value.h"
#include "commands/help_viewer.h"
#include "commands/saved_games.h"
#include "console/colours.h"
#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "reels/effects.h"
#include "texts/game_texts.h"

namespace {

constexpr std::uint8_t keyF1 = functionKeyScanCode(1);
constexpr std::uint8_t keyF2 = functionKeyScanCode(2);
constexpr std::uint8_t keyF3 = functionKeyScanCode(3);
constexpr std::uint8_t keyF4 = functionKeyScanCode(4);
constexpr std::uint8_t keyF10 = functionKeyScanCode(10);

constexpr std::size_t stakeDigits = 6;

// Replaces the character left of the cursor by a blank and leaves the cursor on that blank.
void stepBackOneCell() {
    writeCharAt(pageWhereX() - 1, pageWhereY(), ' ');
    pageGotoXY(pageWhereX() - 1, pageWhereY());
}

void handleKey(std::uint8_t key, const std::vector<std::string>& helpDirectories) {
    switch (key) {
    case keyF1: showHelp(helpDirectories); break;
    case keyF2: saveGame(); break;
    case keyF3: loadGame(); break;
    case keyF4: toggleSound(); break;
    case keyF10: confirmExit(); break;
    case keyBackspace:
        if (pageWhereX() > stakeField.x) {
            gameState.betText.popBack();
            stepBackOneCell();
        }
        break;
    case keyEnter: gameState.bet = decimalValue(gameState.betText); break;
    default:
        if (key >= '0' && key <= '9') {
            gameState.betText.push(static_cast<char>(key));
            writeChar(key);
        }
        break;
    }
}

}  // namespace

void enterBet(const std::vector<std::string>& helpDirectories) {
    gameState.betText.clear();
    for (;;) {
        // The key itself, not lastKey, decides the end: a command may leave lastKey at a key
        // it read for itself.
        std::uint8_t key = pollKey();
        gameState.lastKey = key;
        handleKey(key, helpDirectories);
        if (gameState.betText.size() > stakeDigits) {
            gameState.betText.popBack();
            stepBackOneCell();
        }
        if (key == keyEnter) return;
    }
}

void toggleSound() {
    std::uint8_t x = pageWhereX();
    std::uint8_t y = pageWhereY();
    pageTextBackground(lightGrey);
    if (gameState.soundEnabled == 0) {
        pageTextColor(yellow);
        writeTextAt(soundIndicator, soundIndicatorOn);
        gameState.soundEnabled = 1;
    } else {
        pageTextColor(lightCyan);
        writeTextAt(soundIndicator, "   ");
        gameState.soundEnabled = 0;
    }
    pageGotoXY(x, y);
    pageTextBackground(blue);
    pageTextColor(lightGreen);
}

void saveBetLinePosition() {
    gameState.savedX = pageWhereX();
    gameState.savedY = pageWhereY();
}

void returnToBetLine() {
    pageTextColor(lightGreen);
    pageGotoXY(static_cast<std::uint8_t>(gameState.savedX), static_cast<std::uint8_t>(gameState.savedY));
}

void confirmExit() {
    saveBetLinePosition();
    pageTextColor(blinking(yellow));
    blankMessageLine();
    writeTextAt(messageLine, exitQuestion);
    gameState.lastKey = readKey();
    if (gameState.lastKey == '0') {
        // Blue on blue: the question vanishes, its characters stay in the cells.
        pageTextColor(blue);
        writeTextAt(messageLine, exitQuestion);
        gameState.lastKey = 0;
        returnToBetLine();
        return;
    }
    pageTextColor(lightGrey);
    pageTextBackground(black);
    pageClearWindow();
    haltProgram(1);
}
