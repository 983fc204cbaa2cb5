// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop window as the game's host: the wall clock, the wait that shows the screen and
// gathers the keys typed meanwhile, sleeping in SDL's event wait until the next deadline, the
// start seed, and the exit that closes the sound and the window first.
#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/font_file.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/sdl_audio/audio.h"
#include "platform/seed.h"
#include "platform/wall_clock.h"
#include "platform/window/window_events.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_screen.h"
#include "platform/window/window_signals.h"

namespace {


void takeEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleWindowEvent(event);
}

// Sleeps until an event, the deadline or the next blink change, and takes the event.
void sleepForEvent(std::uint32_t deadline) {
    std::uint32_t time = hostNow();
    int timeout = deadline > time ? static_cast<int>(std::min<std::uint32_t>(deadline - time, INT_MAX)) : 0;
    int blink = msUntilDrawnBlinkChange(time);
    if (blink >= 0 && blink < timeout) timeout = blink;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) != 0) handleWindowEvent(event);
}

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
    useFont(font);
    startAudio();
}

std::uint32_t hostNow() { return wallClockMs(); }

void hostWaitUntil(std::uint32_t deadline, bool wakeOnKey) {
    KeyWake wake;
    for (;;) {
        takeEvents();
        if (keyboardHasKey()) expectSound();
        presentScreen(hostNow());
        bool woken = wake.woken();
        if ((wakeOnKey && woken) || hostNow() >= deadline) return;
        sleepForEvent(deadline);
    }
}

void hostToneAt(std::uint32_t time, std::uint16_t hz) { playTone(time, hz); }

std::uint64_t hostSeed() { return startSeed(); }

[[noreturn]] void hostExit(int code, std::string_view finalText) {
    closeAudio();
    closeWindow();
    if (!finalText.empty()) std::fwrite(finalText.data(), 1, finalText.size(), stdout);
    std::fflush(stdout);
    std::exit(code);
}
