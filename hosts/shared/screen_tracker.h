// SPDX-License-Identifier: GPL-2.0-or-later
// What changed on the shown screen (shownScreen in platform/video.h, and the blink phase) since a
// host last presented it, as rectangles of cells, so that a host draws and presents only those;
// and how long until the screen changes by itself (the next blink phase).
#pragma once

#include <array>
#include <cstdint>

#include "platform/video.h"

struct CellRect {
    int column = 0, row = 0, columns = 0, rows = 0;
    bool operator==(const CellRect&) const = default;
};

struct ScreenChanges {
    bool changed = false;     // anything to present: cells, the cursor, or nothing presented yet
    bool everything = false;  // nothing was presented before: every cell is in rects
    int rectCount = 0;
    // The changed cells, top down: each row's first to last changed cell, one rectangle over
    // adjacent rows whose changes span the same columns.
    std::array<CellRect, videoRows> rects{};
};

struct ScreenTracker {
    VideoCell presented[videoRows][videoColumns]{};  // each cell as last presented, blink resolved
    bool valid = false;
    std::uint32_t generation = 0;
    bool blinkShown = true;
    bool anyBlinks = false;  // of the cells presented
};

// What a present at that time must show of the screen that the last did not, recorded as
// presented. Nothing has changed when neither the video memory nor a blinking cell's phase did.
ScreenChanges takeScreenChanges(ScreenTracker& tracker, const ShownScreen& screen, std::uint32_t time);

// The next present shows every cell (the host's picture was lost or resized).
void forgetPresentedScreen(ScreenTracker& tracker);

// Milliseconds from that time until a presented cell blinks, or -1 when none blinks.
int msUntilScreenChange(const ScreenTracker& tracker, std::uint32_t time);

// The screen of the real host running this process.
extern ScreenTracker presentedScreen;
