// SPDX-License-Identifier: GPL-2.0-or-later
// The file-name prompt: up to eight characters typed behind the prompt, Backspace, Esc to cancel,
// Enter to accept.
#include "commands/file_name_prompt.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cabinet/cabinet.h"
#include "cabinet/labels.h"
#include "cabinet/name_writer.h"
#include "cabinet/places.h"
#include "console/colours.h"
#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/keyboard.h"
#include "texts/game_texts.h"

namespace {

constexpr Place typedName{messageLine.x + fileNamePrompt.russianCells(), messageLine.y};  // right behind the prompt
constexpr std::size_t fileNameLimit = 8;

// The field behind the prompt: blanked to column 59, then the name so far.
void drawTypedName() {
    pageTextColor(yellow);
    writeTextAt(typedName, "         ");
    gotoPlace(typedName);
    writeName(gameState.fileName);
}

}  // namespace

void promptFileName() {
    blankMessageLine();
    pageTextColor(blinking(yellow));
    writeTextAt(messageLine, fileNamePrompt);
    gameState.fileName.clear();
    for (;;) {
        drawTypedName();
        gameState.lastKey = readKey();
        switch (gameState.lastKey) {
        case keyEscape: blankMessageLine(); return;
        case keyBackspace: gameState.fileName.popBack(); break;
        case keyEnter:
            gameState.lastKey = 0;
            pageTextColor(yellow);
            writeTextAt(messageLine, fileNamePrompt);
            return;
        default:
            // Any other code, a function or cursor key's two halves included, is part of the name.
            gameState.fileName.push(static_cast<char>(gameState.lastKey));
            if (gameState.fileName.size() > fileNameLimit) gameState.fileName.popBack();
            break;
        }
    }
}
