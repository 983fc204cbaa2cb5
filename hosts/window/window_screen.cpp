// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_screen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host.h"
#include "hosts/shared/quiet_stderr.h"
#include "hosts/shared/signals.h"
#include "hosts/window/icon.h"
#include "hosts/window/window_layout.h"
#include "hosts/window/x11_window.h"

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    // The screen at scale 1 in the window surface's own pixel format, so that scaling it into the
    // window is a plain stretch; made anew when that format or the cells (9-dot, 8-dot) change.
    SDL_Surface* picture = nullptr;
    int pictureCellWidth = 0;
    bool fullScreen = false;
    bool displayLost = false;
    // The size the X server gives the window, read again whenever the window may have changed.
    std::optional<WindowSize> realSize;
};

WindowState screen;
const std::array<std::uint8_t, rasterBytes> blackFrame{};
std::span<const std::uint8_t, rasterBytes> lastFrame(blackFrame);  // the caller's, kept until the next
std::array<std::uint8_t, eightDotRasterBytes> eightDotFrame{};

[[noreturn]] void cannotOpen(const char* what) {
    std::fprintf(stderr, "kestrom-window: cannot open a window (%s: %s)\n", what, SDL_GetError());
    closeWindow();
    std::exit(2);
}

// SDL's offscreen and dummy drivers show nothing: taken only when SDL_VIDEODRIVER asks for them,
// never as the last resort of a machine without a display.
void refuseInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                                           std::strcmp(driver, "evdev") == 0);
    if (!invisible || (asked != nullptr && *asked != '\0')) return;
    SDL_SetError("DISPLAY and WAYLAND_DISPLAY name no display that answers");
    cannotOpen("video");
}

Frame desktopFrame() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return startFrame(rasterWidth, rasterHeight);
    return startFrame(usable.w, usable.h);
}

// The X server's display is gone: one line of the game's own, and the game ends as a hang-up
// ends it, with nothing more asked of the display.
void endForLostDisplay(const char* displayName) {
    screen.displayLost = true;
    std::fprintf(stderr, "kestrom-window: the display %s is gone\n", displayName);
    hostExit(hangUpExitCode);
}

bool pictureFits(const SDL_Surface* surface, int cells) {
    return screen.picture != nullptr && screen.pictureCellWidth == cells &&
           screen.picture->format->format == surface->format->format;
}

bool makePicture(const SDL_Surface* surface, int cells) {
    if (screen.picture != nullptr) SDL_FreeSurface(screen.picture);
    Uint32 format = surface->format->format;
    int width = cells == cellWidth ? rasterWidth : eightDotRasterWidth;
    screen.picture = SDL_CreateRGBSurfaceWithFormat(0, width, rasterHeight, SDL_BITSPERPIXEL(format), format);
    screen.pictureCellWidth = screen.picture != nullptr ? cells : 0;
    return screen.picture != nullptr;
}

// The pixels to draw in: the window's surface, within the size the X server gives the window.
WindowSize drawingArea(const SDL_Surface* surface) {
    WindowSize area{surface->w, surface->h};
    if (screen.realSize) {
        area.width = std::min(area.width, screen.realSize->width);
        area.height = std::min(area.height, screen.realSize->height);
    }
    return area;
}

// Converts that part of the last frame (cells, in the 9-dot frame's pixels) into the picture and
// stretches it into its place in the window's surface; where it landed, clipped to the surface.
SDL_Rect copyToSurface(const PixelRect& rect, const Frame& frame, SDL_Surface* surface) {
    bool eightDot = screen.pictureCellWidth != cellWidth;
    int x = eightDot ? rect.x / cellWidth * eightDotCellWidth : rect.x;
    int width = eightDot ? rect.width / cellWidth * eightDotCellWidth : rect.width;
    int frameWidth = eightDot ? eightDotRasterWidth : rasterWidth;
    const std::uint8_t* pixels = eightDot ? eightDotFrame.data() : lastFrame.data();
    const std::uint8_t* from = pixels + (static_cast<std::size_t>(rect.y) * frameWidth + x) * 3;
    std::uint8_t* into = static_cast<std::uint8_t*>(screen.picture->pixels) + rect.y * screen.picture->pitch +
                         x * screen.picture->format->BytesPerPixel;
    SDL_ConvertPixels(width, rect.height, SDL_PIXELFORMAT_RGB24, from, frameWidth * 3, screen.picture->format->format,
                      into, screen.picture->pitch);
    SDL_Rect source{x, rect.y, width, rect.height};
    int left = frame.x + x * frame.width / frameWidth, top = frame.y + rect.y * frame.height / rasterHeight;
    SDL_Rect target{left, top, frame.x + (x + width) * frame.width / frameWidth - left,
                    frame.y + (rect.y + rect.height) * frame.height / rasterHeight - top};
    SDL_BlitScaled(screen.picture, &source, surface, &target);
    return target;
}

void drawLastFrame() {
    SDL_Surface* surface = SDL_GetWindowSurface(screen.window);
    if (surface == nullptr) return;
    WindowSize area = drawingArea(surface);
    Frame frame = letterboxedFrame(area.width, area.height);
    if (!pictureFits(surface, frame.cellWidth) && !makePicture(surface, frame.cellWidth)) return;
    if (frame.cellWidth != cellWidth) narrowToEightDotCells(lastFrame, eightDotFrame);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    copyToSurface({0, 0, rasterWidth, rasterHeight}, frame, surface);
    SDL_UpdateWindowSurface(screen.window);
}

// The icon the desktop shows for the window (its task bar, its switcher).
void setIcon(const Font& font) {
    constexpr int size = 64;
    std::vector<std::uint8_t> pixels = drawIcon(font, size);
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 24, size * 3, SDL_PIXELFORMAT_RGB24);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(screen.window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

void openWindow(const Font& font) {
    // A frame changes a few cells a few times a second: stretched into the window's plain
    // framebuffer by the processor and handed over a rectangle at a time, it keeps up with any
    // scale, samples exactly, starts at once and loads no GPU driver (that would take more memory
    // than the whole game). SDL_FRAMEBUFFER_ACCELERATION still chooses otherwise.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // A game waiting at its stake prompt is no film: the desktop's screen saver may come.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_DEFAULT);
    // The game's own signal handling (hosts/shared/signals.h) stands in for SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ignoreErrorsOfWindowsGone();
    bool videoStarted = false;
    {
        // The display libraries tell of each display they did not find (Wayland's of a missing
        // XDG_RUNTIME_DIR, say): the game's own line says what failed.
        QuietStderr quiet;
        videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!videoStarted) cannotOpen("video");
    refuseInvisibleDriver();
    Frame start = desktopFrame();
    screen.window = SDL_CreateWindow("kestrom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, start.width,
                                     start.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (screen.window == nullptr) cannotOpen("window");
    onLostX11Display(screen.window, endForLostDisplay);
    // Smaller than this, even the 8-dot screen would be shrunk; the start size where it already is.
    SDL_SetWindowMinimumSize(screen.window, std::min(start.width, eightDotRasterWidth),
                             std::min(start.height, rasterHeight));
    setIcon(font);
    if (SDL_GetWindowSurface(screen.window) == nullptr) cannotOpen("window surface");
    screen.realSize = x11WindowSize(screen.window);
    SDL_StartTextInput();
}

void closeWindow() {
    if (!screen.displayLost) {  // a lost display has nothing left to close, and must not be asked
        if (screen.window != nullptr) SDL_DestroyWindow(screen.window);
        SDL_Quit();
    }
    if (screen.picture != nullptr) SDL_FreeSurface(screen.picture);
    bool displayLost = screen.displayLost;
    screen = WindowState{};
    screen.displayLost = displayLost;
}

void showFrame(std::span<const std::uint8_t, rasterBytes> pixels, std::span<const PixelRect> changed) {
    bool sameFrame = lastFrame.data() == pixels.data();
    lastFrame = pixels;
    SDL_Surface* surface = SDL_GetWindowSurface(screen.window);
    if (surface == nullptr) return;
    WindowSize area = drawingArea(surface);
    Frame frame = letterboxedFrame(area.width, area.height);
    if (!sameFrame || !pictureFits(surface, frame.cellWidth)) {
        drawLastFrame();
        return;
    }
    if (frame.cellWidth != cellWidth) narrowToEightDotCells(lastFrame, eightDotFrame);
    SDL_Rect presented[videoRows];
    int count = 0;
    for (const PixelRect& rect : changed) {
        if (count == videoRows) break;
        SDL_Rect target = copyToSurface(rect, frame, surface);
        if (target.w > 0 && target.h > 0) presented[count++] = target;
    }
    if (count > 0 && !x11PutRects(screen.window, surface, presented, count))
        SDL_UpdateWindowSurfaceRects(screen.window, presented, count);
}

void redrawWindow() {
    screen.realSize = x11WindowSize(screen.window);
    drawLastFrame();
}

void toggleFullScreen() {
    screen.fullScreen = !screen.fullScreen;
    SDL_SetWindowFullscreen(screen.window, screen.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    redrawWindow();
}
