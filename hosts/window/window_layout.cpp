// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_layout.h"

#include <algorithm>
#include <limits>

#include "hosts/vga/raster.h"

namespace {

// Fits the picture into an area in whole-number arithmetic: the tighter side or the caller's cap
// sets the scale, and a scale of 0 selects the narrower cells.
Frame fittedFrame(int areaWidth, int areaHeight, int largestScale) {
    int scale = std::min({areaWidth / rasterWidth, areaHeight / rasterHeight, largestScale});
    int cells = cellWidth, width = rasterWidth * scale, height = rasterHeight * scale;
    if (scale < 1) {
        // The 8-dot screen, at scale 1 or shrunk to the area keeping its shape.
        cells = eightDotCellWidth;
        // An area of 600 x 400 gives a width of min(640, 600, 640) = 600 and a height of 600 * 400
        // / 640 = 375.
        width = std::min({eightDotRasterWidth, areaWidth, areaHeight * eightDotRasterWidth / rasterHeight});
        height = width * rasterHeight / eightDotRasterWidth;
    }
    return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height, cells};
}

}  // namespace

Frame startFrame(int desktopWidth, int desktopHeight) {
    Frame frame = fittedFrame(desktopWidth, desktopHeight, largestStartScale);
    frame.x = frame.y = 0;
    return frame;
}

Frame letterboxedFrame(int areaWidth, int areaHeight) {
    return fittedFrame(areaWidth, areaHeight, std::numeric_limits<int>::max());
}
