// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/renderer.h"

#include <curses.h>

#include <string>

#include "hosts/shared/screen_tracker.h"
#include "hosts/terminal/glyphs.h"
#include "hosts/terminal/terminal_colours.h"
#include "platform/host_texts.h"
#include "platform/video.h"

namespace {

// How the terminal is drawn: its colours, and the size and cursor it was last drawn with.
struct RendererState {
    ColourDepth depth = ColourDepth::none;
    int foregrounds = 16;  // foreground colours with a pair of their own; 8 when bright is bold
    // Pair 0 stays the terminal's own colours, so that an update ends without sending colours again;
    // a terminal with only 64 pairs needs it too, as light grey on black.
    bool pairZeroUsed = false;

    // The size the last drawing was centred in; a different one forces a full redraw.
    int drawnColumns = 0;
    int drawnLines = 0;
    // -1 equals no real visibility, so the next request reaches curs_set.
    int cursorVisibility = -1;
};

RendererState renderer;

// Gives each combination its own pair. Foreground 14 on background 1 with 16 foregrounds is 1 * 16
// + 14 = 30, so pair 31, which leaves 0 free. When pair 0 is needed, the exclusive or swaps
// numbers within each block of eight: 7 on 0 becomes pair 0, and 0 on 0 becomes pair 7.
int pairFor(int foreground, int background) {
    int combination = background * renderer.foregrounds + foreground % renderer.foregrounds;
    return renderer.pairZeroUsed ? combination ^ 7 : combination + 1;
}

void setCursorVisibility(int visibility) {
    if (visibility == renderer.cursorVisibility) return;
    curs_set(visibility);
    leaveok(stdscr, visibility == 0 ? TRUE : FALSE);  // a hidden cursor need not be put back in place
    renderer.cursorVisibility = visibility;
}

void drawCell(int y, int x, VideoCell cell) {
    int foreground = cell.attribute & 15;
    // Three bits only: the top bit of the attribute is not drawn.
    int background = cell.attribute >> 4 & 7;
    wchar_t text[2] = {glyphFor(cell.character), L'\0'};
    attr_t attributes = A_NORMAL;
    short pair = 0;
    if (renderer.depth == ColourDepth::none) {
        MonochromeLook look = monochromeLook(foreground, background);
        if (!look.shown) text[0] = L' ';
        if (look.reverse) attributes |= A_REVERSE;
        if (look.bold) attributes |= A_BOLD;
    } else {
        // With eight foregrounds pairFor drops the bright bit, so bold alone tells 12 from 4.
        if (foreground >= 8 && renderer.depth == ColourDepth::eight) attributes = A_BOLD;
        pair = static_cast<short>(pairFor(foreground, background));
    }
    cchar_t character;
    setcchar(&character, text, attributes, pair, nullptr);
    mvadd_wch(y, x, &character);
}

// In the game's language, through the same glyphs as the game's screen.
void drawSizeNotice() {
    std::wstring notice;
    for (char code : sizeNoticeText(COLS, LINES)) notice += glyphFor(static_cast<std::uint8_t>(code));
    int length = static_cast<int>(notice.size());
    // A notice wider than the terminal starts at column 0 and is cut at COLS characters.
    mvaddnwstr(LINES / 2, length < COLS ? (COLS - length) / 2 : 0, notice.c_str(), COLS);
}

}  // namespace

// Needs curses started. The depth, the foreground count and pairZeroUsed must be settled in that
// order before the loop, since pairFor numbers the pairs by them here and again in drawCell.
void prepareColours(bool colourWanted) {
    if (!colourWanted) return;  // depth stays none
    if (has_colors()) start_color();
    renderer.depth = colourDepthFor(has_colors(), COLORS);
    // Sixteen foregrounds on eight backgrounds take 128 pairs and eight take 64; with fewer than
    // 64 the screen is drawn in monochrome.
    if (renderer.depth != ColourDepth::none && COLOR_PAIRS < 16 * 8)
        renderer.depth = COLOR_PAIRS >= 8 * 8 ? ColourDepth::eight : ColourDepth::none;
    renderer.foregrounds = renderer.depth == ColourDepth::eight ? 8 : 16;
    if (renderer.depth == ColourDepth::none) return;
    // With 128 pairs and 16 foregrounds the combinations fill 0 to 127, so none can be spared for
    // the terminal's own colours.
    renderer.pairZeroUsed = COLOR_PAIRS <= renderer.foregrounds * 8;
    if (!renderer.pairZeroUsed) use_default_colors();
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < renderer.foregrounds; ++foreground) {
            int pair = pairFor(foreground, background);
            int ink = terminalColour(foreground, renderer.depth), paper = terminalColour(background, renderer.depth);
            if (pair == 0) {
                // Pair 0 cannot be set like the others; ncurses changes it through its default
                // colours.
                assume_default_colors(ink, paper);
            } else {
                init_extended_pair(pair, ink, paper);
            }
        }
    }
}

bool screenFits() { return COLS >= videoColumns && LINES >= videoRows; }

// Sends nothing itself: the next presentScreen redraws and sets the cursor again.
void requestFullRedraw() {
    forgetPresentedScreen(presentedScreen);
    renderer.cursorVisibility = -1;
}

// Hands curses only the changed cells. A new terminal size discards the tracked screen first,
// because centring moves the cells.
void presentScreen(std::uint32_t time) {
    if (COLS != renderer.drawnColumns || LINES != renderer.drawnLines) forgetPresentedScreen(presentedScreen);
    ShownScreen screen = shownScreen();
    ScreenChanges changes = takeScreenChanges(presentedScreen, screen, time);
    if (!changes.changed) return;
    if (changes.everything) {
        erase();
        // Makes the refresh repaint the whole terminal instead of trusting what curses believes is
        // on it.
        clearok(curscr, TRUE);
    }
    renderer.drawnColumns = COLS;
    renderer.drawnLines = LINES;
    if (!screenFits()) {
        drawSizeNotice();
        setCursorVisibility(0);
        refresh();
        return;
    }
    // On a terminal of 100 columns an 80-column screen starts at column 10.
    int top = (LINES - videoRows) / 2, left = (COLS - videoColumns) / 2;
    for (int index = 0; index < changes.rectCount; ++index) {
        const CellRect& rect = changes.rects[index];
        for (int row = rect.row; row < rect.row + rect.rows; ++row) {
            for (int column = rect.column; column < rect.column + rect.columns; ++column) {
                drawCell(top + row, left + column, presentedScreen.presented[row][column]);
            }
        }
    }
    if (screen.cursorHidden) {
        setCursorVisibility(0);
    } else {
        setCursorVisibility(1);
        // Comes after the cells, since drawing them moves the cursor and refresh leaves it where
        // it was last put.
        move(top + screen.page.cursorRow, left + screen.page.cursorColumn);
    }
    refresh();
}
