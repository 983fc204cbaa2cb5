#include "platform/window/window_screen.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/window/icon.h"
#include "platform/window/window_layout.h"

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool fullScreen = false;
};

WindowState screen;

[[noreturn]] void cannotOpen(const char* what) {
    std::fprintf(stderr, "kestrom-window: cannot open a window (%s: %s)\n", what, SDL_GetError());
    closeWindow();
    std::exit(2);
}

int desktopScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return startScale(usable.w, usable.h);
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) cannotOpen("video");
    int scale = desktopScale();
    screen.window = SDL_CreateWindow("kestrom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, rasterWidth * scale,
                                     rasterHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (screen.window == nullptr) cannotOpen("window");
    SDL_SetWindowMinimumSize(screen.window, rasterWidth, rasterHeight);
    setIcon(font);
    screen.renderer = SDL_CreateRenderer(screen.window, -1, 0);
    if (screen.renderer == nullptr) cannotOpen("renderer");
    screen.texture = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, rasterWidth, rasterHeight);
    if (screen.texture == nullptr) cannotOpen("texture");
    SDL_SetTextureScaleMode(screen.texture, SDL_ScaleModeNearest);
    SDL_StartTextInput();
}

void closeWindow() {
    if (screen.texture != nullptr) SDL_DestroyTexture(screen.texture);
    if (screen.renderer != nullptr) SDL_DestroyRenderer(screen.renderer);
    if (screen.window != nullptr) SDL_DestroyWindow(screen.window);
    screen = WindowState{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void showFrame(std::span<const std::uint8_t, rasterBytes> pixels) {
    SDL_UpdateTexture(screen.texture, nullptr, pixels.data(), rasterWidth * 3);
    redrawWindow();
}

void redrawWindow() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(screen.renderer, &width, &height);
    Frame frame = letterboxedFrame(width, height);
    SDL_Rect target{frame.x, frame.y, frame.width, frame.height};
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SDL_RenderClear(screen.renderer);
    SDL_RenderCopy(screen.renderer, screen.texture, nullptr, &target);
    SDL_RenderPresent(screen.renderer);
}

void toggleFullScreen() {
    screen.fullScreen = !screen.fullScreen;
    SDL_SetWindowFullscreen(screen.window, screen.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    redrawWindow();
}
