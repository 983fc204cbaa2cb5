// Where the 720 x 400 text screen goes in the window: scaled by a whole number (each pixel a
// square of scale x scale), centred, the rest of the window black.
#pragma once

inline constexpr int largestStartScale = 3;

// The largest whole scale from 1 to 3 at which the screen fits the desktop's usable area.
int startScale(int desktopWidth, int desktopHeight);

struct Frame {
    int x, y, width, height;
};

// The screen in a drawing area of that size in pixels: the largest whole scale that fits, at
// least 1 (a smaller area shows the middle of the screen), centred.
Frame letterboxedFrame(int areaWidth, int areaHeight);
