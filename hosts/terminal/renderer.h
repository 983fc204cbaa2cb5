// SPDX-License-Identifier: GPL-2.0-or-later
// Page 0 of the video memory drawn through ncursesw: the glyphs, the VGA colours at the depth the
// terminal has, blinking in the shared rhythm of hosts/shared/blink.h, the cursor only while the game
// shows it, the screen centred in a larger terminal and a one-line notice in one smaller than
// 80 x 25.
#pragma once

#include <cstdint>

// After the screen is initialised. Without colour wanted, or on a terminal without enough of
// them, the screen is drawn in the terminal's own colours (see monochromeLook).
void prepareColours(bool colourWanted);
bool screenFits();
// Draws the cells that changed since the last time (contents, blink phase; all of them after a
// resize or a full redraw), as presentedScreen (hosts/shared/screen_tracker.h) tracks them; ncursesw
// sends only the cells that differ.
void presentScreen(std::uint32_t time);
void requestFullRedraw();  // the next present repaints the whole terminal
