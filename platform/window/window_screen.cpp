// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/window_screen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host.h"
#include "platform/signals.h"
#include "platform/window/icon.h"
#include "platform/window/window_layout.h"
#include "platform/window/x11_window.h"

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureCellWidth = 0;  // the screen the texture holds: 9-dot cells, or 8-dot
    bool textureStale = true;  // the last frame is not in the texture yet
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

// The texture for the screen of those cells, made anew when the other one is needed.
void useTexture(int cells) {
    if (screen.texture != nullptr && screen.textureCellWidth == cells) return;
    if (screen.texture != nullptr) SDL_DestroyTexture(screen.texture);
    int width = cells == cellWidth ? rasterWidth : eightDotRasterWidth;
    screen.texture = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, rasterHeight);
    if (screen.texture == nullptr) cannotOpen("texture");
    SDL_SetTextureScaleMode(screen.texture, SDL_ScaleModeNearest);
    screen.textureCellWidth = cells;
    screen.textureStale = true;
}

void uploadLastFrame() {
    if (screen.textureCellWidth == cellWidth) {
        SDL_UpdateTexture(screen.texture, nullptr, lastFrame.data(), rasterWidth * 3);
    } else {
        narrowToEightDotCells(lastFrame, eightDotFrame);
        SDL_UpdateTexture(screen.texture, nullptr, eightDotFrame.data(), eightDotRasterWidth * 3);
    }
    screen.textureStale = false;
}

// The pixels to draw in: SDL's idea of the window, within the size the X server gives it.
WindowSize drawingArea() {
    WindowSize area{};
    SDL_GetRendererOutputSize(screen.renderer, &area.width, &area.height);
    if (screen.realSize) {
        area.width = std::min(area.width, screen.realSize->width);
        area.height = std::min(area.height, screen.realSize->height);
    }
    return area;
}

void drawLastFrame() {
    WindowSize area = drawingArea();
    Frame frame = letterboxedFrame(area.width, area.height);
    useTexture(frame.cellWidth);
    if (screen.textureStale) uploadLastFrame();
    SDL_Rect target{frame.x, frame.y, frame.width, frame.height};
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SDL_RenderClear(screen.renderer);
    SDL_RenderCopy(screen.renderer, screen.texture, nullptr, &target);
    SDL_RenderPresent(screen.renderer);
}

// The icon the desktop shows for the window (its task bar, its switcher).
void setIcon(const Font& font) {
    constexpr int size = 64;
    std::vector<std::uint8_t> pixels = drawIcon(font, size);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 24, size * 3, SDL_PIXELFORMAT_RGB24);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(screen.window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

void openWindow(const Font& font) {
    // A frame changes a few times a second: SDL's own software drawing into the window's plain
    // framebuffer keeps up with any scale, samples exactly, starts at once and loads no GPU
    // driver (that would take more memory than the whole game). SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION still choose otherwise.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A game waiting at its stake prompt is no film: the desktop's screen saver may come.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_DEFAULT);
    // The game's own signal handling (platform/signals.h) stands in for SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) cannotOpen("video");
    refuseInvisibleDriver();
    Frame start = desktopFrame();
    screen.window = SDL_CreateWindow("kestrom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, start.width, start.height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (screen.window == nullptr) cannotOpen("window");
    onLostX11Display(screen.window, endForLostDisplay);
    // Smaller than this, even the 8-dot screen would be shrunk; the start size where it already is.
    SDL_SetWindowMinimumSize(screen.window, std::min(start.width, eightDotRasterWidth), std::min(start.height, rasterHeight));
    setIcon(font);
    screen.renderer = SDL_CreateRenderer(screen.window, -1, 0);
    if (screen.renderer == nullptr) cannotOpen("renderer");
    useTexture(start.cellWidth);
    screen.realSize = x11WindowSize(screen.window);
    SDL_StartTextInput();
}

void closeWindow() {
    if (!screen.displayLost) {  // a lost display has nothing left to close, and must not be asked
        if (screen.texture != nullptr) SDL_DestroyTexture(screen.texture);
        if (screen.renderer != nullptr) SDL_DestroyRenderer(screen.renderer);
        if (screen.window != nullptr) SDL_DestroyWindow(screen.window);
        SDL_Quit();
    }
    bool displayLost = screen.displayLost;
    screen = WindowState{};
    screen.displayLost = displayLost;
}

void showFrame(std::span<const std::uint8_t, rasterBytes> pixels) {
    lastFrame = pixels;
    screen.textureStale = true;
    drawLastFrame();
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
