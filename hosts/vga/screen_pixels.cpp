// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/vga/screen_pixels.h"

#include "hosts/shared/screen_tracker.h"

namespace {

struct Raster {
    Font font;
    std::array<std::uint8_t, rasterBytes> pixels{};
};

// Kept between updates: an update draws only the changed cells, and the others stay as earlier
// ones left them.
Raster raster;

}  // namespace

void useScreenFont(const Font& font) {
    raster.font = font;
    // Cells already drawn hold the old font's glyphs, so the tracker must count none as presented.
    forgetPresentedScreen(presentedScreen);
}

PixelChanges updateScreenPixels(std::uint32_t time) {
    // Taken first, since the drawing reads the cells the tracker records here.
    ScreenChanges changes = takeScreenChanges(presentedScreen, shownScreen(), time);
    rasterizeChanges(presentedScreen, changes, raster.font, raster.pixels);
    PixelChanges pixels;
    for (int index = 0; index < changes.rectCount; ++index) pixels.rects[index] = pixelRectOf(changes.rects[index]);
    pixels.rectCount = changes.rectCount;
    return pixels;
}

std::span<const std::uint8_t, rasterBytes> screenPixels() { return raster.pixels; }
