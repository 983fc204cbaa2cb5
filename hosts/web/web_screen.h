// SPDX-License-Identifier: GPL-2.0-or-later
// The screen of the web page: page 0 of the video memory drawn by the VGA rules into pixels the
// page puts on its canvas, only the rectangles that changed (surfacePresent, hosts/shared/host_loop.h).
#pragma once

#include <cstdint>
#include <span>

// Takes the font's file (a PSF console font); false, with nothing changed, when it is not one.
bool loadScreenFont(std::span<const std::uint8_t> fontFile);
