// SPDX-License-Identifier: GPL-2.0-or-later
// The game's window: the text screen's pixels scaled with nearest-neighbour sampling
// (hosts/window/window_layout.h) into the window's framebuffer, only the rectangles that
// changed, letterboxed in black, in a resizable window (or full screen) that
// follows the desktop's pixel density.
#pragma once

#include <cstdint>
#include <span>

#include "hosts/vga/font.h"
#include "hosts/vga/raster.h"

// Opens the window at the largest whole scale that fits the desktop (at most 3; the 8-dot screen
// where 720 pixels do not fit), with the icon drawn in the font; without a display, says so in one
// line and ends the program with exit code 2. A display lost later ends the game as a hang-up does.
void openWindow(const Font& font);
void closeWindow();  // the window and SDL, the sound closed first; safe to call again

// The frame, kept by the caller while the window is open, with the rectangles that changed since
// the last: those are drawn and presented now (all of it for a frame not shown before).
void showFrame(std::span<const std::uint8_t, rasterBytes> pixels, std::span<const PixelRect> changed);
void redrawWindow();  // the last frame again, after the window was uncovered or resized: its size read anew
void toggleFullScreen();
