// SPDX-License-Identifier: GPL-2.0-or-later
// The screen of the web page: page 0 of the video memory drawn by the VGA rules into pixels the
// page puts on its canvas, only when what shows has changed.
#pragma once

#include <cstdint>
#include <span>

// Takes the font's file (a PSF console font); false, with nothing changed, when it is not one.
bool loadScreenFont(std::span<const std::uint8_t> fontFile);

// Hands the page a new frame when the video memory or the blink phase changed since the last.
void presentScreen(std::uint32_t time);

// Milliseconds until the screen next changes by itself (a blink), or -1 when it never does.
int msUntilScreenChange(std::uint32_t time);
