/*
 * Fits the raster to a given size by whole-number division, the tighter of width and height
 * setting the scale.
 */
#include "platform/window/window_layout.h"

#include <algorithm>

#include "platform/raster.h"

namespace {

int wholeScaleWithin(int width, int height) { return std::min(width / rasterWidth, height / rasterHeight); }

}  // namespace

int startScale(int desktopWidth, int desktopHeight) {
    return std::clamp(wholeScaleWithin(desktopWidth, desktopHeight), 1, largestStartScale);
}

Frame letterboxedFrame(int areaWidth, int areaHeight) {
    int scale = std::max(1, wholeScaleWithin(areaWidth, areaHeight));
    int width = rasterWidth * scale, height = rasterHeight * scale;
    // A smaller area gives negative offsets: 600 pixels against 720 start at -60, cutting both
    // sides equally.
    return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}
