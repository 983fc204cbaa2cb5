// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into kestrom-window by the tests (LD_PRELOAD): every picture the game hands to the
// window's framebuffer, or puts on the X window itself, is appended to the file
// KESTROM_PRESENT_LOG names, one line a present: "x y width height" for each rectangle,
// separated by ";", or "all" for the whole window. On X the rectangles put before a flush of the
// connection make one present.
#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void logLine(const SDL_Rect* rects, int count) {
    const char* path = std::getenv("KESTROM_PRESENT_LOG");
    if (path == nullptr) return;
    std::FILE* log = std::fopen(path, "a");
    if (log == nullptr) return;
    if (rects == nullptr) std::fputs("all", log);
    for (int index = 0; index < count; ++index) {
        std::fprintf(log, "%s%d %d %d %d", index == 0 ? "" : ";", rects[index].x, rects[index].y, rects[index].w, rects[index].h);
    }
    std::fputc('\n', log);
    std::fclose(log);
}

std::vector<SDL_Rect> putRects;  // put on the X window since the last flush

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto original = real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    logLine(nullptr, 0);
    return original(window);
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto original = real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    logLine(rects, count);
    return original(window, rects, count);
}

extern "C" int XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int fromX, int fromY, int x, int y,
                         unsigned width, unsigned height) {
    static auto original = real<int (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned)>("XPutImage");
    putRects.push_back({x, y, static_cast<int>(width), static_cast<int>(height)});
    return original(display, drawable, gc, image, fromX, fromY, x, y, width, height);
}

extern "C" int XFlush(Display* display) {
    static auto original = real<int (*)(Display*)>("XFlush");
    if (!putRects.empty()) logLine(putRects.data(), static_cast<int>(putRects.size()));
    putRects.clear();
    return original(display);
}
