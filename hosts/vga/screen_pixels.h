// SPDX-License-Identifier: GPL-2.0-or-later
// The text screen's pixels as a drawing host presents them: the cells that changed since the last
// present (hosts/shared/screen_tracker.h, presentedScreen) drawn into one raster with the font, and where
// they lie, so that the host puts only those rectangles on its surface.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "hosts/vga/font.h"
#include "hosts/vga/raster.h"

struct PixelChanges {
    int rectCount = 0;  // 0: nothing to present
    std::array<PixelRect, videoRows> rects{};
    std::span<const PixelRect> changed() const { return {rects.data(), static_cast<std::size_t>(rectCount)}; }
};

// The font to draw with; the next update draws every cell.
void useScreenFont(const Font& font);

// Draws what changed since the last update into the raster; the first draws everything.
PixelChanges updateScreenPixels(std::uint32_t time);

// The raster, the whole frame as it stands after the last update.
std::span<const std::uint8_t, rasterBytes> screenPixels();
