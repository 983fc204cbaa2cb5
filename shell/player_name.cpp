// SPDX-License-Identifier: GPL-2.0-or-later
// The name entry: up to 16 characters echoed behind the prompt, Backspace, Enter to finish.
#include "shell/player_name.h"

#include <algorithm>
#include <cstdint>

#include "cabinet/labels.h"
#include "cabinet/name_writer.h"
#include "cabinet/places.h"
#include "console/colours.h"
#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace {

// Blanks the field and the two cells after it, then writes every position as a name is shown.
void drawNameField() {
    writeTextAt(nameField, "                  ");
    gotoPlace(nameField);
    writePlayerName();
}

}  // namespace

void enterPlayerName() {
    int nameIndex = 1;  // the position the next character takes; 17 when the name is full
    std::fill(std::begin(gameState.playerName), std::end(gameState.playerName), std::uint8_t{0});
    pageTextColor(blinking(yellow));
    writeTextAt(namePromptPlace, namePrompt);
    pageTextColor(yellow);
    for (;;) {
        drawNameField();
        gameState.lastKey = readKey();
        if (gameState.lastKey == keyBackspace) {
            if (nameIndex > 1) {
                --nameIndex;
                gameState.playerName[nameIndex - 1] = 0;
            }
        } else if (gameState.lastKey == keyEnter) {
            writeTextAt(namePromptPlace, namePrompt);
            return;
        } else if (nameIndex <= playerNameLength) {
            gameState.playerName[nameIndex - 1] = gameState.lastKey;
            ++nameIndex;
        }
    }
}
