// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/text_page.h"

#include "platform/console.h"
#include "platform/video.h"

// Turns window-relative cursor, colour and window requests into video BIOS calls, working on the
// record that currentPage selects. Coordinates pass from pageGotoXY, which adds the window's
// corner, to pageSetCursor, which checks them against the screen and makes them zero-based;
// pageWhereX and pageWhereY go the opposite way. A window therefore has to be set before positions
// inside it mean anything.
PageState pageStates[8];
std::uint8_t currentPage = 0;

namespace {

constexpr std::uint8_t cursorOffBit = 0x20;

PageState& current() { return pageStates[currentPage]; }

}  // namespace

void pageHideCursor() {
    VideoRegisters regs;
    regs.ah = 0x01;
    regs.ch = cursorOffBit;
    videoInterrupt(regs);
    // Only the flag changes: cursorStart and cursorEnd stay, so pageGetCursor still reports the
    // old shape.
    current().cursorVisible = 0;
}

void pageGetCursor(std::uint8_t page, std::uint8_t& column, std::uint8_t& row, std::uint8_t& startLine,
                   std::uint8_t& endLine) {
    // The outputs stay as the caller set them here, so callers initialise them first.
    if (page > highestPage) return;
    VideoRegisters regs;
    regs.ah = 0x03;
    regs.bh = page;
    videoInterrupt(regs);
    column = regs.dl + 1;
    row = regs.dh + 1;
    startLine = pageStates[page].cursorStart;
    endLine = pageStates[page].cursorEnd;
}

void pageSetCursor(std::uint8_t page, std::uint8_t column, std::uint8_t row) {
    if (page > highestPage || column < 1 || column > screenColumns || row < 1 || row > screenRows) return;
    VideoRegisters regs;
    regs.ah = 0x02;
    regs.bh = page;
    regs.dl = column - 1;
    regs.dh = row - 1;
    videoInterrupt(regs);
}

void pageClearWindow() {
    PageState& state = current();
    VideoRegisters scroll;
    scroll.ah = 0x06;
    // A line count of 0 makes the BIOS blank the whole rectangle, filling it with the attribute in
    // bh.
    scroll.al = 0;
    scroll.bh = state.attribute;
    scroll.cl = state.left;
    scroll.ch = state.top;
    scroll.dl = state.right;
    scroll.dh = state.bottom;
    videoInterrupt(scroll);
    // The scroll call leaves the cursor where it was, so a second call homes it.
    VideoRegisters home;
    home.ah = 0x02;
    home.bh = currentPage;
    home.dl = state.left;
    home.dh = state.top;
    videoInterrupt(home);
}

// The window's left and top are zero-based, so with left 35 an x of 1 gives screen column 36. The
// right and bottom edges are not checked.
void pageGotoXY(std::uint8_t x, std::uint8_t y) {
    // The sums are 8-bit, as the coordinates are.
    pageSetCursor(currentPage, static_cast<std::uint8_t>(x + current().left),
                  static_cast<std::uint8_t>(y + current().top));
}

void pageTextColor(std::uint8_t color) {
    PageState& state = current();
    state.attribute = static_cast<std::uint8_t>((color & 0x8F) | (state.attribute & 0x70));
    if (currentPage == 0) consoleTextColor(color);
}

void pageTextBackground(std::uint8_t color) {
    PageState& state = current();
    // Replaces bits 4-6 only: blue (1) over 0x0A gives 0x1A.
    state.attribute = static_cast<std::uint8_t>(((color & 7) << 4) | (state.attribute & 0x8F));
    if (currentPage == 0) consoleTextBackground(color);
}

std::uint8_t pageWhereX() {
    std::uint8_t column = 0, row = 0, startLine = 0, endLine = 0;
    pageGetCursor(currentPage, column, row, startLine, endLine);
    // A cursor left of the window wraps: column 1 with left 35 gives 222.
    return static_cast<std::uint8_t>(column - current().left);
}

std::uint8_t pageWhereY() {
    std::uint8_t column = 0, row = 0, startLine = 0, endLine = 0;
    pageGetCursor(currentPage, column, row, startLine, endLine);
    return static_cast<std::uint8_t>(row - current().top);
}

void pageWindow(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) {
    bool columnsFit = x1 >= 1 && x1 <= screenColumns && x2 >= 1 && x2 <= screenColumns && x2 > x1;
    bool rowsFit = y1 >= 1 && y1 <= screenRows && y2 >= 1 && y2 <= screenRows && y2 > y1;
    if (!columnsFit || !rowsFit) return;
    PageState& state = current();
    state.left = x1 - 1;
    state.top = y1 - 1;
    state.right = x2 - 1;
    state.bottom = y2 - 1;
    // Takes screen coordinates directly, as pageGotoXY would add the new corner again.
    pageSetCursor(currentPage, x1, y1);
    if (currentPage == 0) consoleWindow(x1, y1, x2, y2);
}

void resetPageStates() {
    for (PageState& state : pageStates) state = PageState{};
    currentPage = 0;
}
