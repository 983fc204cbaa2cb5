// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/web/web_screen.h"

#include <emscripten.h>

#include <cstddef>
#include <array>
#include <type_traits>

#include "hosts/shared/host_loop.h"
#include "hosts/vga/screen_pixels.h"

namespace {

bool fontLoaded = false;
// Zeroed with the program's memory, so the page's start fills no megabyte; each pixel's alpha is
// set as it is widened.
std::array<std::uint8_t, std::size_t{rasterWidth} * rasterHeight * 4> rgba;

// The changed rectangles of the raster into the canvas's RGBA layout.
void widenToRgba(std::span<const std::uint8_t, rasterBytes> rgb, const PixelRect& rect) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            std::size_t pixel = static_cast<std::size_t>(y) * rasterWidth + static_cast<std::size_t>(x);
            rgba[pixel * 4] = rgb[pixel * 3];
            rgba[pixel * 4 + 1] = rgb[pixel * 3 + 1];
            rgba[pixel * 4 + 2] = rgb[pixel * 3 + 2];
            rgba[pixel * 4 + 3] = 0xFF;
        }
    }
}

// The page reads the rectangles as four 32-bit integers each, in this order, one after another.
static_assert(sizeof(int) == 4 && std::is_standard_layout_v<PixelRect> && sizeof(PixelRect) == 4 * sizeof(int) &&
                  alignof(PixelRect) == alignof(int) && offsetof(PixelRect, x) == 0 && offsetof(PixelRect, y) == 4 &&
                  offsetof(PixelRect, width) == 8 && offsetof(PixelRect, height) == 12,
              "PixelRect is not four packed 32-bit integers x, y, width, height");

// The whole frame and the rectangles (x, y, width, height each) of it that changed.
// clang-format off
EM_JS(void, pagePresent, (const std::uint8_t* pixels, int width, int height, const PixelRect* rects, int count), {
    const changed = [];
    for (let index = 0; index < count; ++index) changed.push(Array.from(HEAP32.subarray(rects / 4 + index * 4, rects / 4 + index * 4 + 4)));
    Module.page.present(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height, changed);
});
// clang-format on

}  // namespace

bool loadScreenFont(std::span<const std::uint8_t> fontFile) {
    FontOrError parsed = parseFont(fontFile);
    if (!parsed.font) return false;
    useScreenFont(*parsed.font);
    fontLoaded = true;
    return true;
}

void surfacePresent(std::uint32_t now) {
    if (!fontLoaded) return;
    PixelChanges changes = updateScreenPixels(now);
    if (changes.rectCount == 0) return;
    for (const PixelRect& rect : changes.changed()) widenToRgba(screenPixels(), rect);
    pagePresent(rgba.data(), rasterWidth, rasterHeight, changes.rects.data(), changes.rectCount);
}
