// SPDX-License-Identifier: GPL-2.0-or-later
// The window's events: key presses and typed text into the keyboard buffer, Ctrl-Break, full
// screen, redraws, the relayed signals; closing the window ends the game at once, as Ctrl-Break
// does.
#pragma once

#include <SDL2/SDL_events.h>

void handleWindowEvent(const SDL_Event& event);
