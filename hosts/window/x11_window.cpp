// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/x11_window.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Goes past SDL to Xlib for a window's size, its pixels and two error hooks. x11Info gates the
// calls that take a window: off X it yields nothing, and they give up. Xlib's handlers are given
// no pointer of the caller's, so the callback and the earlier handler are kept in file-wide
// variables.
void (*lostDisplay)(const char*) = nullptr;

// What putting pixels on a window needs, asked of the server once per window.
struct PutTarget {
    SDL_Window* window = nullptr;
    Display* display = nullptr;
    Window x11Window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
};
PutTarget putTarget;

// Xlib ends the process itself if this handler returns, so the callback must not come back.
int endForLostDisplay(Display* display) {
    lostDisplay(DisplayString(display));
    return 0;
}

XErrorHandler earlierErrorHandler = nullptr;

// Errors other than BadWindow go on to the handler that was installed before, if there was one.
int ignoreBadWindow(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || earlierErrorHandler == nullptr) return 0;
    return earlierErrorHandler(display, error);
}

std::optional<SDL_SysWMinfo> x11Info(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know its layout, so it must be filled in before the
    // call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return info;
}

}  // namespace

// The target for that window, made at its first use; null when the window is not on X.
const PutTarget* putTargetFor(SDL_Window* window) {
    if (putTarget.window == window) return putTarget.gc != nullptr ? &putTarget : nullptr;
    if (putTarget.gc != nullptr) XFreeGC(putTarget.display, putTarget.gc);
    // The window is recorded before anything can fail: a later call for it then finds a null gc
    // and returns null without asking the server again.
    putTarget = PutTarget{window};
    std::optional<SDL_SysWMinfo> info = x11Info(window);
    XWindowAttributes attributes{};
    if (!info || XGetWindowAttributes(info->info.x11.display, info->info.x11.window, &attributes) == 0) return nullptr;
    putTarget.display = info->info.x11.display;
    putTarget.x11Window = info->info.x11.window;
    putTarget.visual = attributes.visual;
    putTarget.depth = attributes.depth;
    putTarget.gc = XCreateGC(putTarget.display, putTarget.x11Window, 0, nullptr);
    return putTarget.gc != nullptr ? &putTarget : nullptr;
}

std::optional<WindowSize> x11WindowSize(SDL_Window* window) {
    std::optional<SDL_SysWMinfo> info = x11Info(window);
    XWindowAttributes attributes{};
    if (!info || XGetWindowAttributes(info->info.x11.display, info->info.x11.window, &attributes) == 0)
        return std::nullopt;
    return WindowSize{attributes.width, attributes.height};
}

void onLostX11Display(SDL_Window* window, void (*lost)(const char* displayName)) {
    if (!x11Info(window)) return;
    lostDisplay = lost;
    XSetIOErrorHandler(endForLostDisplay);
}

void ignoreErrorsOfWindowsGone() { earlierErrorHandler = XSetErrorHandler(ignoreBadWindow); }

bool x11PutRects(SDL_Window* window, SDL_Surface* surface, const SDL_Rect* rects, int count) {
    const PutTarget* target = putTargetFor(window);
    // False here makes showFrame fall back on SDL's own update.
    if (target == nullptr || surface->format->BitsPerPixel != 32) return false;
    // The image only wraps the surface's pixels; nothing is copied here.
    XImage* image = XCreateImage(target->display, target->visual, static_cast<unsigned>(target->depth), ZPixmap, 0,
                                 static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                                 static_cast<unsigned>(surface->h), 32, surface->pitch);
    if (image == nullptr) return false;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& rect = rects[i];
        XPutImage(target->display, target->x11Window, target->gc, image, rect.x, rect.y, rect.x, rect.y,
                  static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
    }
    // XDestroyImage frees the data along with the image, so the pointer is cleared first.
    image->data = nullptr;  // the surface's pixels stay SDL's
    XDestroyImage(image);
    // Xlib buffers requests; without the flush the rectangles could stay unsent while the game
    // sleeps.
    XFlush(target->display);
    return true;
}
