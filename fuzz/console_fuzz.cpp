// SPDX-License-Identifier: GPL-2.0-or-later
// The console's output, wrapping and scrolling under any stream of writes, windows, cursor moves,
// colours and line input. After every step the cursor is on the screen; once inside the output
// window no write takes it out; a write changes no cell outside the window except the one under
// a cursor that stood outside it, and nothing beyond page 0's cells; a glyph lands at the cursor
// in the console colour; the controls 7, 8 and 13 change no cell and keep the row.
//
// Input: a stream of operation bytes, each followed by its arguments; an operation byte names
// the operation in its low seven bits (modulo 10) and picks a variant with its top bit:
// 0-2 writeChar, 3 writeText, 4 a window (top bit: through the text page layer), 5 pageGotoXY,
// 6 the video BIOS's set cursor, 7 a colour (top bit: the background), 8 line input (its room, then
// the count of keys and the keys), 9 writeNumber.
#include <cstring>
#include <string>

#include "console/text_page.h"
#include "fresh_game.h"
#include "fuzz_support.h"
#include "platform/console.h"
#include "hosts/headless/headless_host.h"
#include "platform/pc_state.h"
#include "platform/video.h"

namespace {

struct Window {
    int left = 0, top = 0, right = videoColumns - 1, bottom = videoRows - 1;  // zero-based, included

    bool holds(int column, int row) const { return column >= left && column <= right && row >= top && row <= bottom; }
};

struct Cursor {
    int column, row;
};

const VideoPage& screen() { return shownScreen().page; }
Cursor cursor() { return {screen().cursorColumn, screen().cursorRow}; }

bool sameCell(const VideoCell& a, const VideoCell& b) { return a.character == b.character && a.attribute == b.attribute; }

// What stood before one step, to check the step against.
struct Step {
    Window window;
    Cursor before = cursor();
    VideoPage page = screen();

    bool startedInside() const { return window.holds(before.column, before.row); }
    bool unchanged() const { return std::memcmp(&page.cells, &screen().cells, sizeof page.cells) == 0; }

    // A write: the cursor stays on the screen and, from inside the window, in it; cells outside
    // the window keep what they held, but for the one under a cursor outside it when a glyph went
    // there.
    void checkWrite(bool glyphAtOutsideCursor) const {
        checkCursorOnScreen();
        if (startedInside()) require(window.holds(cursor().column, cursor().row), "no write leaves the window");
        for (int row = 0; row < videoRows; ++row) {
            if (std::memcmp(page.cells[row], screen().cells[row], sizeof page.cells[row]) == 0) continue;
            for (int column = 0; column < videoColumns; ++column) {
                if (window.holds(column, row) || sameCell(page.cells[row][column], screen().cells[row][column])) continue;
                require(glyphAtOutsideCursor && column == before.column && row == before.row,
                        "cells outside the window are left alone");
            }
        }
    }

    // A cursor move: on the screen, and no cell written.
    void checkMove() const {
        checkCursorOnScreen();
        require(unchanged(), "moving the cursor writes no cell");
    }

    static void checkCursorOnScreen() {
        Cursor at = cursor();
        require(at.column >= 0 && at.column < videoColumns && at.row >= 0 && at.row < videoRows,
                "the cursor stays on the screen");
    }
};

// The other pages, as the console never writes to them.
bool otherPagesBlank() {
    static const VideoPage blank{};
    for (int page = 1; page < videoPageCount; ++page) {
        if (std::memcmp(&pc.video.pages[page], &blank, sizeof blank) != 0) return false;
    }
    return true;
}

void checkedWriteChar(Window window, std::uint8_t character) {
    Step step{window};
    writeChar(character);
    bool glyph = character != 7 && character != 8 && character != 10 && character != 13;
    step.checkWrite(glyph && !step.startedInside());
    Cursor after = cursor();
    if (character == 7 || character == 8 || character == 13) {
        require(step.unchanged() && after.row == step.before.row, "controls 7, 8 and 13 change no cell and keep the row");
    }
    if (character == 13) require(after.column == window.left, "13 goes to the window's first column");
    if (!glyph) return;
    // The glyph stands where the cursor was, unless the window scrolled that row up by one.
    bool scrolled = step.before.column >= window.right && step.before.row >= window.bottom;
    int row = scrolled && window.holds(step.before.column, step.before.row) ? step.before.row - 1 : step.before.row;
    if (row >= window.top || !scrolled) {
        const VideoCell& cell = screen().cells[row][step.before.column];
        require(cell.character == character && cell.attribute == consoleAttribute(), "a glyph lands at the cursor");
    }
}

bool validConsoleWindow(int x1, int y1, int x2, int y2) {
    return x1 >= 1 && y1 >= 1 && x1 <= x2 && y1 <= y2 && x2 <= videoColumns && y2 <= videoRows;
}

void setWindow(Window& window, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, bool throughPage) {
    Step step{window};
    if (throughPage) {
        pageWindow(x1, y1, x2, y2);
    } else {
        consoleWindow(x1, y1, x2, y2);
    }
    // The page layer takes only windows of two columns and two rows at least.
    bool taken = validConsoleWindow(x1, y1, x2, y2) && (!throughPage || (x2 > x1 && y2 > y1));
    step.checkMove();
    if (!taken) return;
    window = {x1 - 1, y1 - 1, x2 - 1, y2 - 1};
    require(cursor().column == window.left && cursor().row == window.top, "a new window puts the cursor at its top-left");
}

void lineInput(Window window, FuzzInput& input) {
    std::size_t room = input.next() % 48;
    for (std::uint8_t length = input.next() % 48; length > 0; --length) scriptKey(input.next());
    scriptEnter();
    Step step{window};
    ProgramExit exit = runProgram([room] { readConsoleLine(room); });
    require(exit.code == -1 && !exit.scriptExhausted, "the line input ends at Enter");
    // Each echoed key may land outside the window while the cursor is there: only the start counts.
    if (step.startedInside()) step.checkWrite(false);
    Step::checkCursorOnScreen();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resetGame();
    FuzzInput input{data, size};
    Window window;
    while (!input.empty()) {
        std::uint8_t operation = input.next();
        switch ((operation & 0x7F) % 10) {
        case 0:
        case 1:
        case 2:
            checkedWriteChar(window, input.next());
            break;
        case 3: {
            std::string text;
            for (std::uint8_t length = input.next() % 64; length > 0; --length) text += static_cast<char>(input.next());
            if (Step{window}.startedInside()) {
                Step step{window};
                writeText(text);
                step.checkWrite(false);
            } else {
                for (char c : text) checkedWriteChar(window, static_cast<std::uint8_t>(c));
            }
            break;
        }
        case 4: {
            std::uint8_t x1 = input.next(), y1 = input.next(), x2 = input.next(), y2 = input.next();
            setWindow(window, x1, y1, x2, y2, operation & 0x80);
            break;
        }
        case 5: {
            Step step{window};
            std::uint8_t x = input.next(), y = input.next();
            pageGotoXY(x, y);
            step.checkMove();
            break;
        }
        case 6: {
            Step step{window};
            VideoRegisters regs;
            regs.ah = 0x02;
            regs.dl = input.next();
            regs.dh = input.next();
            videoInterrupt(regs);
            step.checkMove();
            break;
        }
        case 7:
            if (operation & 0x80) {
                pageTextBackground(input.next());
            } else {
                pageTextColor(input.next());
            }
            break;
        case 8:
            lineInput(window, input);
            break;
        case 9: {
            auto number = static_cast<std::int32_t>(input.next32());
            if (Step{window}.startedInside()) {
                Step step{window};
                writeNumber(number);
                step.checkWrite(false);
            } else {
                for (char c : std::to_string(number)) checkedWriteChar(window, static_cast<std::uint8_t>(c));
            }
            break;
        }
        }
    }
    require(otherPagesBlank(), "the console writes only to page 0");
    return 0;
}
