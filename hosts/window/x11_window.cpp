// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/x11_window.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

void (*lostDisplay)(const char*) = nullptr;

int endForLostDisplay(Display* display) {
    lostDisplay(DisplayString(display));
    return 0;
}

XErrorHandler earlierErrorHandler = nullptr;

int ignoreBadWindow(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || earlierErrorHandler == nullptr) return 0;
    return earlierErrorHandler(display, error);
}

std::optional<SDL_SysWMinfo> x11Info(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return info;
}

}  // namespace

std::optional<WindowSize> x11WindowSize(SDL_Window* window) {
    std::optional<SDL_SysWMinfo> info = x11Info(window);
    XWindowAttributes attributes{};
    if (!info || XGetWindowAttributes(info->info.x11.display, info->info.x11.window, &attributes) == 0) return std::nullopt;
    return WindowSize{attributes.width, attributes.height};
}

void onLostX11Display(SDL_Window* window, void (*lost)(const char* displayName)) {
    if (!x11Info(window)) return;
    lostDisplay = lost;
    XSetIOErrorHandler(endForLostDisplay);
}

void ignoreErrorsOfWindowsGone() { earlierErrorHandler = XSetErrorHandler(ignoreBadWindow); }
