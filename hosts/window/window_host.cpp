// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop window as the game's host: the wall clock, its surface for the platform's wait loop
// (SDL's events, the changed cells drawn into the window, SDL's event wait), the start seed, and
// the exit that closes the sound and the window first.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "hosts/vga/font_file.h"
#include "platform/host.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/shared/host_loop.h"
#include "platform/keyboard.h"
#include "platform/replay.h"
#include "hosts/vga/screen_pixels.h"
#include "hosts/audio/audio.h"
#include "hosts/shared/seed.h"
#include "hosts/window/window_events.h"
#include "hosts/window/window_screen.h"
#include "hosts/window/window_signals.h"

namespace {

// The font, before any window: nothing is drawn with a font that is not known to be good.
Font loadFont() {
    FontOrError loaded = readFontFile(fontFilePath());
    if (!loaded.font) {
        std::fprintf(stderr, "kestrom-window: %s\n", loaded.error.c_str());
        std::exit(2);
    }
    return *loaded.font;
}

}  // namespace

void hostStart() {
    checkSeedSetting(KESTROM_PROGRAM);
    Font font = loadFont();
    openWindow(font);
    relaySignalsAsEvents();
    useScreenFont(font);
    startAudio();
}

void surfaceTakeInput() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleWindowEvent(event);
    if (keyboardHasKey()) expectSound();
}

void surfacePresent(std::uint32_t now) {
    PixelChanges changes = updateScreenPixels(now);
    if (changes.rectCount > 0) showFrame(screenPixels(), changes.changed());
}

bool surfacePaused() { return false; }

// Any event wakes the game: the loop then takes it, with the rest that came.
void surfaceSleep(int ms, bool) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms) != 0) handleWindowEvent(event);
}

[[noreturn]] void hostExit(int code, std::string_view finalText) {
    ReplayEnding ending = endOfReplay(code, finalText);
    code = ending.code;
    finalText = ending.finalText;
    closeAudio();
    closeWindow();
    endProcess(code, finalText);
}
