// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop window as the game's host: the wall clock, its surface for the platform's wait loop
// (SDL's events, the changed cells drawn into the window, SDL's event wait), the start seed, and
// the exit that closes the sound and the window first.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/font_file.h"
#include "platform/host.h"
#include "platform/host_loop.h"
#include "platform/keyboard.h"
#include "platform/replay.h"
#include "platform/screen_pixels.h"
#include "platform/sdl_audio/audio.h"
#include "platform/seed.h"
#include "platform/wall_clock.h"
#include "platform/window/window_events.h"
#include "platform/window/window_screen.h"
#include "platform/window/window_signals.h"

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
    checkSeedSetting();
    Font font = loadFont();
    openWindow(font);
    relaySignalsAsEvents();
    useScreenFont(font);
    startAudio();
}

std::uint32_t hostNow() { return replayPlaying() ? replayNow() : wallClockMs(); }

void hostWaitUntil(std::uint32_t deadline, bool wakeOnKey) {
    if (replayPlaying()) return replayWait(deadline, wakeOnKey);
    waitOnHost(deadline, wakeOnKey);
}

void hostTakeInput() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleWindowEvent(event);
    if (keyboardHasKey()) expectSound();
}

void hostPresent(std::uint32_t now) {
    PixelChanges changes = updateScreenPixels(now);
    if (changes.rectCount > 0) showFrame(screenPixels(), changes.changed());
}

bool hostPaused() { return false; }

// Any event wakes the game: the loop then takes it, with the rest that came.
void hostSleep(int ms, bool) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms) != 0) handleWindowEvent(event);
}

void hostToneAt(std::uint32_t time, std::uint16_t hz) {
    if (!replayPlaying() || replayAtFullSpeed()) playTone(time, hz);
}

std::uint64_t hostSeed() { return startSeed(); }

[[noreturn]] void hostExit(int code, std::string_view finalText) {
    ReplayEnding ending = endOfReplay(code, finalText);
    code = ending.code;
    finalText = ending.finalText;
    closeAudio();
    closeWindow();
    if (!finalText.empty()) std::fwrite(finalText.data(), 1, finalText.size(), stdout);
    std::fflush(stdout);
    std::exit(code);
}
