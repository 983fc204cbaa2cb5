// SPDX-License-Identifier: GPL-2.0-or-later
// The game's window: the text screen's pixels in a texture, drawn scaled by a whole number with
// nearest-neighbour sampling (platform/window/window_layout.h), letterboxed in black, in a resizable window (or full screen) that
// follows the desktop's pixel density.
#pragma once

#include <cstdint>
#include <span>

#include "platform/font.h"
#include "platform/raster.h"

// Opens the window at the largest whole scale that fits the desktop (at most 3; the 8-dot screen
// where 720 pixels do not fit), with the icon drawn in the font; without a display, says so in one
// line and ends the program with exit code 2. A display lost later ends the game as a hang-up does.
void openWindow(const Font& font);
void closeWindow();  // the window and SDL, the sound closed first; safe to call again

// The new frame, drawn now; the window keeps the pixels, which stay as they are until the next.
void showFrame(std::span<const std::uint8_t, rasterBytes> pixels);
void redrawWindow();  // the last frame again, after the window was uncovered or resized: its size read anew
void toggleFullScreen();
