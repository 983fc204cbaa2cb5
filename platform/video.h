// SPDX-License-Identifier: GPL-2.0-or-later
// The colour text adapter: eight pages of 80 x 25 cells (character, attribute), a cursor per
// page, the cursor shape, and the four video BIOS services the game calls through interrupt
// 0x10 (01h cursor shape, 02h set cursor, 03h read cursor, 06h scroll up). Page 0 is shown.
#pragma once

#include <cstdint>

inline constexpr int videoColumns = 80;
inline constexpr int videoRows = 25;
inline constexpr int videoPageCount = 8;

struct VideoCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
};

struct VideoPage {
    VideoCell cells[videoRows][videoColumns];
    std::uint8_t cursorColumn = 0;  // zero-based
    std::uint8_t cursorRow = 0;
};

struct VideoState {
    VideoPage pages[videoPageCount];
    bool cursorHidden = false;
    std::uint8_t cursorStartLine = 6;
    std::uint8_t cursorEndLine = 7;
    std::uint32_t generation = 0;  // bumped by every change, so a host redraws only when needed
};

// What the adapter shows, for the hosts to draw: page 0, whether the cursor is hidden, and the
// generation of the video memory, which every change bumps (so a host redraws only when needed).
struct ShownScreen {
    const VideoPage& page;
    bool cursorHidden;
    std::uint32_t generation;
};
ShownScreen shownScreen();

struct VideoRegisters {
    std::uint8_t ah = 0, al = 0, bh = 0, bl = 0, ch = 0, cl = 0, dh = 0, dl = 0;
};

// Interrupt 0x10 with the registers as the PC BIOS documents them; other services are ignored.
void videoInterrupt(VideoRegisters& regs);

// Direct access for the console, which writes to page 0 as the text adapter's memory.
void videoPutCell(int page, int row, int column, std::uint8_t character, std::uint8_t attribute);
// Scrolls rows top..bottom, columns left..right (zero-based, inclusive) up by lines; 0 blanks all.
void videoScrollUp(int page, int lines, std::uint8_t fill, int top, int left, int bottom, int right);
