// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into kestrom-window by the tests (LD_PRELOAD): every picture the game hands to the
// window's framebuffer is appended to the file KESTROM_PRESENT_LOG names, one line a call:
// "x y width height" for each rectangle, separated by ";", or "all" for the whole window.
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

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
