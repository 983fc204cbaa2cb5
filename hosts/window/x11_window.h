// SPDX-License-Identifier: GPL-2.0-or-later
// What SDL does not tell of a window on an X display: the size the X server really gives it (a
// full-screen request that no window manager answers leaves SDL believing the window covers the
// screen), and the loss of the connection, where Xlib would otherwise end the program itself;
// and what SDL does at a cost: putting a few rectangles of the window's surface on the screen
// without waiting for the server's answer. All do nothing for a window on any other display.
#pragma once

#include <SDL2/SDL_surface.h>
#include <SDL2/SDL_video.h>

#include <optional>

struct WindowSize {
    int width, height;
};

std::optional<WindowSize> x11WindowSize(SDL_Window* window);

// From now on a lost X display calls lost(its name) in place of Xlib's message and exit code 1;
// lost must end the program without another call to the display.
void onLostX11Display(SDL_Window* window, void (*lost)(const char* displayName));

// Before SDL's video starts (SDL puts back at its end the handler it found): from then on an X
// request about a window that is gone fails without a word, instead of ending the program with
// Xlib's message and exit code 1. SDL wakes its event wait with a message to the window, sent on
// a connection of its own, which the X server may take only after the window was destroyed; the
// error then surfaces as SDL closes that connection, once the game has ended.
void ignoreErrorsOfWindowsGone();

// Sends those rectangles of the window's surface (SDL_GetWindowSurface) to the X server and returns
// at once. SDL's own update waits for the server to answer (XSync), a second wake-up of the game
// for every blink phase; the pixels travel in the request here, so nothing needs that answer.
// False, with nothing sent, for a window on another display: then SDL must update it.
bool x11PutRects(SDL_Window* window, SDL_Surface* surface, const SDL_Rect* rects, int count);
