// The file-name prompt: up to eight characters typed behind the prompt, Backspace, Esc to cancel,
// Enter to accept.
#include "commands/file_name_prompt.h"

#include <cstddef>
#include <cstdint>

#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "shell/cabinet.h"

namespace {

constexpr std::string_view fileNamePrompt = "Введите имя файла : "_cp866;
static_assert(fileNamePrompt.size() == 20);
constexpr std::uint8_t nameColumn = 51;  // right behind the prompt
constexpr std::size_t fileNameLimit = 8;

// The field behind the prompt: blanked to column 59, then the name so far.
void drawTypedName() {
    pageTextColor(14);
    writeTextAt(nameColumn, 17, "         ");
    pageGotoXY(nameColumn, 17);
    writeName(gameState.fileName);
}

}  // namespace

void writeName(std::string_view name) {
    for (char c : name) {
        std::uint8_t code = static_cast<std::uint8_t>(c);
        writeChar(isConsoleControl(code) ? '?' : code);
    }
}

void promptFileName() {
    blankMessageLine();
    pageTextColor(30);
    writeTextAt(31, 17, fileNamePrompt);
    gameState.fileName.clear();
    for (;;) {
        drawTypedName();
        gameState.lastKey = readKey();
        switch (gameState.lastKey) {
        case keyEscape:
            blankMessageLine();
            return;
        case keyBackspace:
            gameState.fileName.popBack();
            break;
        case keyEnter:
            gameState.lastKey = 0;
            pageTextColor(14);
            writeTextAt(31, 17, fileNamePrompt);
            return;
        default:
            // Any other code, a function or cursor key's two halves included, is part of the name.
            gameState.fileName.push(static_cast<char>(gameState.lastKey));
            if (gameState.fileName.size() > fileNameLimit) gameState.fileName.popBack();
            break;
        }
    }
}
