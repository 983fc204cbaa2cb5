// SPDX-License-Identifier: GPL-2.0-or-later
// The help viewer over any help file, opened with F1 from the bet line on the headless host with
// the file as kestrom.hlp in a private current directory, a few keys (Backspace and Esc among
// them) typed at every prompt before its Enter. Every wait of the viewer is at its prompt, with
// the cursor on the screen and the window the whole screen; nothing outside the upper field
// (columns 2-79, rows 4-15) changes but for the echo of the typed keys behind the prompt; the
// viewer ends after no more prompts than the file has pages; afterwards the screen is the one
// before (the digits typed on the stake line too) apart from the reel window, which is blank, the
// file is closed, and the bet line goes on at its cursor in light green and takes a stake.
//
// Input: the number of keys typed at every prompt (low five bits), those keys (0 and 13 typed as
// blanks), then the help file's contents.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "commands/bet_line.h"
#include "commands/help_viewer.h"
#include "console/text_page.h"
#include "fuzz_support.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "hosts/headless/headless_host.h"
#include "platform/video.h"
#include "private_directory.h"
#include "reels/reel_spin.h"
#include "tests/support/fresh_cabinet.h"

namespace {

constexpr std::uint8_t lightGreenOnBlue = 0x1A;
constexpr std::string_view pagePrompt = "Для пpодолжения нажмите ввод"_cp866;
constexpr int promptColumn = 26, promptRow = 15;
constexpr int echoStart = (promptRow - 1) * videoColumns + promptColumn - 1 + 28;  // right behind the prompt
constexpr int charactersPerPage = 750;

// A game at its bet line after a round: the cabinet, the reels in their window, the purse, and
// "12" typed as the next stake.
void prepareBetLine() {
    drawFreshCabinet();
    spinReels();
    drawBetLineTyped(10000, "12");
}

struct Screen {
    VideoCell cells[videoRows][videoColumns];
    const VideoCell& at(int column, int row) const { return cells[row - 1][column - 1]; }
};

Screen snapshot() {
    Screen screen;
    std::copy(&shownScreen().page.cells[0][0], &shownScreen().page.cells[0][0] + videoRows * videoColumns, &screen.cells[0][0]);
    return screen;
}

bool inUpperField(int column, int row) { return column >= 2 && column <= 79 && row >= 4 && row <= 15; }
bool inReelWindow(int column, int row) { return column >= 36 && column <= 44 && row >= 9 && row <= 11; }

struct Viewing {
    Screen before;
    std::string typed;  // the keys typed at every prompt before its Enter
    int prompts = 0;
    std::size_t keysPending = 0;  // scripted and not yet read

    // A cell the echo of the keys typed at a prompt may have written, holding one of them or the
    // blank that Backspace and Esc erase with.
    bool echoed(int column, int row) const {
        int offset = (row - 1) * videoColumns + column - 1 - echoStart;
        char shown = static_cast<char>(characterAt(column, row));
        return offset >= 0 && offset < static_cast<int>(typed.size()) &&
               (shown == ' ' || typed.find(shown) != std::string::npos);
    }

    bool promptShown() const {
        for (std::size_t k = 0; k < pagePrompt.size(); ++k) {
            if (characterAt(promptColumn + static_cast<int>(k), promptRow) != static_cast<std::uint8_t>(pagePrompt[k]))
                return false;
        }
        return true;
    }

    void checkOutsideTheUpperField() const {
        for (int row = 1; row <= videoRows; ++row) {
            for (int column = 1; column <= videoColumns; ++column) {
                if (inUpperField(column, row) || echoed(column, row)) continue;
                const VideoCell& was = before.at(column, row);
                require(characterAt(column, row) == was.character && attributeAt(column, row) == was.attribute,
                        "nothing outside the upper field changes but the echo behind the prompt");
            }
        }
    }

    // At every wait: the viewer waits at its prompt, the screen as it may be. Each wait reads one
    // key; when the keys of the last prompt are all read, this is a new prompt: its keys, then Enter.
    void atWait() {
        require(promptShown(), "the viewer waits only at its prompt");
        checkOutsideTheUpperField();
        const PageState& page = pageStates[0];
        require(page.left == 0 && page.top == 0 && page.right == 79 && page.bottom == 24,
                "the window is the whole screen while the viewer waits");
        int column = pageWhereX(), row = pageWhereY();
        require(column >= 1 && column <= videoColumns && row >= 1 && row <= videoRows, "the cursor is on the screen");
        if (keysPending == 0) {
            ++prompts;
            scriptText(typed);
            scriptEnter();
            keysPending = typed.size() + 1;
        }
        --keysPending;
    }

    // The screen the bet line had, but for the blank reel window and the echo that ran past the
    // upper field. A blank shows only its background.
    void checkRestored() const {
        for (int row = 1; row <= videoRows; ++row) {
            for (int column = 1; column <= videoColumns; ++column) {
                std::uint8_t character = characterAt(column, row);
                if (inReelWindow(column, row)) {
                    require(character == ' ', "the reel window is blank until the next spin");
                    continue;
                }
                if (!inUpperField(column, row) && echoed(column, row)) continue;
                const VideoCell& was = before.at(column, row);
                std::uint8_t mask = character == ' ' ? 0x70 : 0xFF;
                require(character == was.character && (attributeAt(column, row) & mask) == (was.attribute & mask),
                        "the cabinet and the bet line are back as they were");
            }
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrivateDirectory directory;
    FuzzInput input{data, size};
    std::string typed;
    for (int count = input.next() & 31; count > 0; --count) {
        char key = static_cast<char>(input.next());
        typed += key == 0 || key == 13 ? ' ' : key;  // no extended key, no Enter before the prompt's own
    }
    std::string_view contents(reinterpret_cast<const char*>(data) + input.position, size - input.position);
    {
        std::ofstream out("kestrom.hlp", std::ios::binary | std::ios::trunc);
        out << contents;
        require(static_cast<bool>(out), "the help file can be written");
    }

    prepareBetLine();
    Viewing viewing{snapshot(), typed};
    onEveryWait([&viewing] { viewing.atWait(); });
    ProgramExit end = runProgram([] { showHelp({}); });  // only the file of this input is a help file
    onEveryWait(nullptr);
    require(end.code == -1 && !end.scriptExhausted, "the viewer ends after the Enter at its last prompt");
    // Each field but an empty last one takes a byte at least: a prompt per 750 fields, and the closing one.
    int mostPrompts = static_cast<int>((contents.size() + 1) / charactersPerPage) + 1;
    require(viewing.prompts >= 1 && viewing.prompts <= mostPrompts, "the viewer prompts once a page and once at the end");
    viewing.checkRestored();
    require(gameState.lastKey == 0, "the viewer leaves no key behind for the bet line");
    require(pageWhereX() == 45 && pageWhereY() == 7, "the bet line goes on at its cursor");
    require(consoleAttribute() == lightGreenOnBlue, "the bet line goes on in light green on blue");
    require(gameState.dataFile.handle == nullptr && gameState.dataFile.onError == FileErrors::stop,
            "the help file is closed and later file errors stop as before");

    scriptText("3");
    scriptEnter();
    end = runProgram([] { enterBet({}); });
    require(end.code == -1 && !end.scriptExhausted && gameState.bet == 3, "the bet line takes a stake afterwards");
    return 0;
}
