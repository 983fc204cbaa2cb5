// SPDX-License-Identifier: GPL-2.0-or-later
// Where the text screen goes in the window: scaled by a whole number (each pixel a square of
// scale x scale), centred, the rest of the window black. Where the 720 x 400 screen does not fit,
// the screen of 8-dot cells (640 x 400, the VGA's other text mode) goes there instead, and where
// not even that fits, it is shrunk to fit: the whole cabinet always shows.
#pragma once

inline constexpr int largestStartScale = 3;

struct Frame {
    int x, y, width, height;
    int cellWidth;  // 9, or 8 where 720 pixels do not fit
};

// The window's picture at start, in the desktop's usable area: the largest whole scale from 1
// to 3 at which the screen fits, at (0, 0).
Frame startFrame(int desktopWidth, int desktopHeight);

// The screen in a drawing area of that size in pixels, centred: the largest whole scale that fits.
Frame letterboxedFrame(int areaWidth, int areaHeight);
