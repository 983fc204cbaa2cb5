// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_screen.h"

#include <emscripten.h>

#include <array>
#include <optional>
#include <vector>

#include "platform/blink.h"
#include "platform/font.h"
#include "platform/raster.h"
#include "platform/video.h"

namespace {

// Draws page 0 as RGB, widens it to RGBA and hands it to the page's script, unless the last frame
// still holds. loadScreenFont must succeed first, as presentScreen does nothing without a font.
// The last frame's generation and blink phase are kept in shown, which a new font invalidates.
std::optional<Font> font;
std::array<std::uint8_t, rasterBytes> rgb;
// Alpha is set to 0xFF here once; widenToRgba writes only the three colour bytes of each pixel.
std::vector<std::uint8_t> rgba(std::size_t{rasterWidth} * rasterHeight * 4, 0xFF);

struct Shown {
    bool valid = false;
    std::uint32_t generation = 0;
    bool blinkPhase = true;
};
Shown shown;

bool anyCellBlinks() {
    for (const auto& row : shownScreen().page.cells) {
        for (const VideoCell& cell : row) {
            if (attributeBlinks(cell.attribute)) return true;
        }
    }
    return false;
}

void widenToRgba() {
    for (std::size_t pixel = 0, count = std::size_t{rasterWidth} * rasterHeight; pixel < count; ++pixel) {
        rgba[pixel * 4] = rgb[pixel * 3];
        rgba[pixel * 4 + 1] = rgb[pixel * 3 + 1];
        rgba[pixel * 4 + 2] = rgb[pixel * 3 + 2];
    }
}

// The script receives a view of rgba, not a copy, so the next frame overwrites those pixels.
EM_JS(void, pagePresent, (const std::uint8_t* pixels, int width, int height), {
    Module.page.present(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
});

}  // namespace

bool loadScreenFont(std::span<const std::uint8_t> fontFile) {
    FontOrError parsed = parseFont(fontFile);
    if (!parsed.font) return false;
    font = *parsed.font;
    shown.valid = false;
    return true;
}

void presentScreen(std::uint32_t time) {
    if (!font) return;
    bool phase = blinkShown(time);
    bool blinkMatters = anyCellBlinks();
    // The phase counts only while a cell blinks; a cell that starts blinking later bumps the
    // generation, which forces a redraw anyway.
    if (shown.valid && shown.generation == shownScreen().generation && (!blinkMatters || shown.blinkPhase == phase)) return;
    rasterizePage(shownScreen().page, *font, phase, rgb);
    widenToRgba();
    pagePresent(rgba.data(), rasterWidth, rasterHeight);
    shown = {true, shownScreen().generation, phase};
}

int msUntilScreenChange(std::uint32_t time) {
    return anyCellBlinks() ? static_cast<int>(msUntilBlinkChange(time)) : -1;
}
