// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/window_frame.h"

#include <array>

#include "platform/blink.h"
#include "platform/raster.h"
#include "platform/window/window_screen.h"

namespace {

// Redraws the window only when the picture would differ from the last one drawn. presentScreen
// compares the video memory's generation and the blink phase with those kept in frame, and records
// them again after each draw. msUntilDrawnBlinkChange relies on the same record, so its answer
// describes the screen last presented.
struct FrameState {
    Font font;
    std::array<std::uint8_t, rasterBytes> pixels{};
    // Needed beside generation, which starts at 0 just as the video memory's does: without it the
    // first present would find nothing changed.
    bool drawn = false;
    std::uint32_t generation = 0;
    bool blinkShown = true;
    bool pageBlinks = false;  // of the generation drawn
};

FrameState frame;

bool pageHasBlinkingCell(const VideoPage& page) {
    for (const auto& row : page.cells)
        for (const VideoCell& cell : row)
            if (attributeBlinks(cell.attribute)) return true;
    return false;
}

}  // namespace

void useFont(const Font& font) { frame.font = font; }

void presentScreen(std::uint32_t now) {
    bool shown = blinkShown(now);
    bool unchanged = frame.drawn && frame.generation == shownScreen().generation;
    // A turned blink phase alters the picture only if some cell blinks, so a still page is not
    // redrawn for it.
    if (unchanged && (!frame.pageBlinks || frame.blinkShown == shown)) return;
    rasterizePage(shownScreen().page, frame.font, shown, frame.pixels);
    showFrame(frame.pixels);
    frame.drawn = true;
    frame.generation = shownScreen().generation;
    frame.blinkShown = shown;
    frame.pageBlinks = pageHasBlinkingCell(shownScreen().page);
}

void forgetFrame() { frame.drawn = false; }

int msUntilDrawnBlinkChange(std::uint32_t now) {
    return frame.pageBlinks ? static_cast<int>(msUntilBlinkChange(now)) : -1;
}
