// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/video.h"

#include "platform/pc_state.h"

namespace {

// Changes the text video memory held in pc, both for direct calls and for interrupt 0x10, whose
// scroll service runs through videoScrollUp too. Each change to cells or cursor bumps the
// generation, which shownScreen hands out with a reference to page 0, so a reader compares numbers
// instead of cells.
VideoState& video = pc.video;

}  // namespace

ShownScreen shownScreen() { return {video.pages[0], video.cursorHidden, video.generation}; }

void videoPutCell(int page, int row, int column, std::uint8_t character, std::uint8_t attribute) {
    video.pages[page].cells[row][column] = {character, attribute};
    ++video.generation;
}

void videoScrollUp(int page, int lines, std::uint8_t fill, int top, int left, int bottom, int right) {
    if (top > bottom || left > right || bottom >= videoRows || right >= videoColumns) return;
    int height = bottom - top + 1;
    // With rows 5 to 9 the height is 5: 0 or 7 lines become 5, every source row falls below the
    // bottom and the window is blanked.
    if (lines <= 0 || lines > height) lines = height;
    auto& cells = video.pages[page].cells;
    // Top to bottom, because each row is copied from a lower one that must still be unchanged.
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            int source = row + lines;
            cells[row][column] = source <= bottom ? cells[source][column] : VideoCell{' ', fill};
        }
    }
    ++video.generation;
}

void videoInterrupt(VideoRegisters& regs) {
    // Wraps BH into pages 0 to 7, so 9 gives page 1.
    int page = regs.bh & (videoPageCount - 1);
    switch (regs.ah) {
    case 0x01:
        video.cursorHidden = (regs.ch & 0x20) != 0;
        // Hiding keeps the old lines, which service 03h goes on reporting.
        if (!video.cursorHidden) {
            video.cursorStartLine = regs.ch & 0x1F;
            video.cursorEndLine = regs.cl & 0x1F;
        }
        ++video.generation;
        break;
    case 0x02:  // a position off the screen is ignored: the console writes at the cursor
        if (regs.dh >= videoRows || regs.dl >= videoColumns) break;
        video.pages[page].cursorRow = regs.dh;
        video.pages[page].cursorColumn = regs.dl;
        ++video.generation;
        break;
    case 0x03:
        regs.dh = video.pages[page].cursorRow;
        regs.dl = video.pages[page].cursorColumn;
        regs.ch = video.cursorStartLine;
        regs.cl = video.cursorEndLine;
        break;
    case 0x06:  // acts on the displayed page, 0; BH is the fill attribute here
        videoScrollUp(0, regs.al, regs.bh, regs.ch, regs.cl, regs.dh, regs.dl);
        break;
    default: break;
    }
}
