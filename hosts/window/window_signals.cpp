// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_signals.h"

#include <SDL2/SDL_thread.h>
#include <poll.h>

#include <cerrno>

#include "hosts/shared/signals.h"

namespace {

// Carries signals from a pipe into SDL's event queue: a detached thread posts each signal's
// number, and takeSignalEvent acts on it where events are handled.
Uint32 signalEvent = static_cast<Uint32>(-1);

int postSignals(void*) {
    pollfd relay{signalPipe(), POLLIN, 0};
    for (;;) {
        if (poll(&relay, 1, signalWaitBound(-1)) < 0 && errno != EINTR) return 0;
        while (int signal = takeSignal()) {
            SDL_Event event{};
            event.type = signalEvent;
            event.user.code = signal;
            SDL_PushEvent(&event);
        }
    }
}

}  // namespace

void relaySignalsAsEvents() {
    // Registered before the thread starts, because the thread reads the type without a lock.
    signalEvent = SDL_RegisterEvents(1);
    installSignalHandlers();
    SDL_DetachThread(SDL_CreateThread(postSignals, "kestrom signals", nullptr));
}

bool takeSignalEvent(const SDL_Event& event) {
    if (event.type != signalEvent) return false;
    actOnEndingSignal(event.user.code);
    return true;
}
