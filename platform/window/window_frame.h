// SPDX-License-Identifier: GPL-2.0-or-later
// What the window shows: page 0 drawn with the font, redrawn only when the video memory changed
// or, while a cell blinks, when the blink phase turned.
#pragma once

#include <cstdint>

#include "platform/font.h"

void useFont(const Font& font);

void presentScreen(std::uint32_t now);
void forgetFrame();  // the next present draws again (the window's contents were lost)

// Milliseconds from now until the blink phase turns, or -1 when nothing on the screen blinks.
int msUntilDrawnBlinkChange(std::uint32_t now);
