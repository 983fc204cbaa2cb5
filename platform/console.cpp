// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/console.h"

#include <algorithm>
#include <string>

#include "platform/keyboard.h"
#include "platform/pc_state.h"
#include "platform/speaker.h"
#include "platform/video.h"

namespace {

// Writes characters through a cursor kept in page 0 of the video state, in the colours and window
// held in the console state. Text and numbers all pass through writeChar, which either acts on a
// control code or draws a glyph and moves the cursor on, wrapping and scrolling inside the window.
// Window edges are stored from 0, while callers give them from 1. The line input echoes and erases
// through the same path.
ConsoleState& console = pc.console;
VideoState& video = pc.video;

constexpr std::uint16_t bellHz = 800;
constexpr std::uint16_t bellMs = 150;
constexpr std::size_t lineInputLimit = 127;

VideoPage& screen() { return video.pages[0]; }

void moveCursor(int column, int row) {
    screen().cursorColumn = static_cast<std::uint8_t>(std::clamp(column, 0, videoColumns - 1));
    screen().cursorRow = static_cast<std::uint8_t>(std::clamp(row, 0, videoRows - 1));
    ++video.generation;
}

// Next row in the same column; below the window's last row the window scrolls up one row.
void lineFeed() {
    int row = screen().cursorRow + 1;
    // The window scrolls by one row and the cursor stays on its last row, so rows outside the
    // window are untouched.
    if (row > console.bottom) {
        videoScrollUp(0, 1, console.attribute, console.top, console.left, console.bottom, console.right);
        row = console.bottom;
    }
    moveCursor(screen().cursorColumn, row);
}

void putGlyph(std::uint8_t character) {
    videoPutCell(0, screen().cursorRow, screen().cursorColumn, character, console.attribute);
    int column = screen().cursorColumn + 1;
    // The wrap comes at once, not with the next glyph: one in the window's bottom right corner
    // already scrolls it.
    if (column > console.right) {
        moveCursor(console.left, screen().cursorRow);
        lineFeed();
    } else {
        moveCursor(column, screen().cursorRow);
    }
}

// A short beep that does not hold the game up: it stops by itself on the speaker's timeline.
void ringBell() { toneBurst(bellHz, bellMs); }

}  // namespace

void writeChar(std::uint8_t character) {
    checkBreak();
    switch (character) {
    case 7: ringBell(); break;
    // Only the cursor moves, stopping at the window's left edge; the character there stays.
    case 8: moveCursor(std::max<int>(screen().cursorColumn - 1, console.left), screen().cursorRow); break;
    case 10: lineFeed(); break;
    case 13: moveCursor(console.left, screen().cursorRow); break;
    default: putGlyph(character); break;
    }
}

void writeText(std::string_view text) {
    for (char c : text) writeChar(static_cast<std::uint8_t>(c));
}

void writeNumber(std::int32_t number) { writeText(std::to_string(number)); }

void consoleTextColor(std::uint8_t color) {
    // Blink is set afresh on each call, so a plain colour ends it. With attribute 0x17, colour 20
    // gives 0x10 + 4 + 0x80 = 0x94.
    std::uint8_t blink = (color & 0x80) || color >= 16 ? 0x80 : 0;
    console.attribute = static_cast<std::uint8_t>((console.attribute & 0x70) | (color & 0x0F) | blink);
}

void consoleTextBackground(std::uint8_t color) {
    // The mask 0x8F keeps the text colour and the blink bit; colour 9 becomes background 1.
    console.attribute = static_cast<std::uint8_t>((console.attribute & 0x8F) | ((color & 7) << 4));
}

void consoleWindow(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) {
    // A window that is reversed or off the screen is ignored, leaving the old window and cursor.
    if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > videoColumns || y2 > videoRows) return;
    console.left = x1 - 1;
    console.top = y1 - 1;
    console.right = x2 - 1;
    console.bottom = y2 - 1;
    moveCursor(console.left, console.top);
}

std::uint8_t consoleAttribute() { return console.attribute; }

void readConsoleLine(std::size_t room) {
    // A glyph in the window's last column would wrap the cursor to the next row, out of
    // Backspace's reach.
    std::size_t cellsBeforeTheEdge = static_cast<std::size_t>(std::max(console.right - screen().cursorColumn, 0));
    // With the right edge at column 79 and the cursor at 70, at most 9 keys fit: they fill 70 to
    // 78 and the cursor rests at 79.
    const std::size_t limit = std::min({room, lineInputLimit, cellsBeforeTheEdge});
    std::size_t length = 0;
    auto eraseOne = [&] {
        // The blank overwrites the glyph but moves the cursor right again, hence the second step
        // left.
        writeChar(8);
        writeChar(' ');
        writeChar(8);
        --length;
    };
    for (;;) {
        std::uint8_t key = readKey();
        if (key == 0) {
            // Left unread, the scan code would be taken for a typed key on the next turn: 72, the
            // up arrow, would echo as "H".
            readKey();  // the scan code of an extended key: ignored
        } else if (key == keyEnter) {
            writeChar(13);
            writeChar(10);
            return;
        } else if (key == keyBackspace) {
            if (length > 0) eraseOne();
        } else if (key == keyEscape) {
            while (length > 0) eraseOne();
        } else if (key >= 32 && length < limit) {
            // Control codes never get here, so each counted key is one glyph in one cell, as
            // erasing needs.
            writeChar(key);
            ++length;
        }
    }
}
