// SPDX-License-Identifier: GPL-2.0-or-later
// The real terminal as the game's host: the wall clock, the wait that shows the screen and
// gathers the keys typed meanwhile, the signals acted on between two frames, and the exit that
// gives the terminal back first.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/sdl_audio/audio.h"
#include "platform/seed.h"
#include "platform/signals.h"
#include "platform/wall_clock.h"
#include "platform/terminal/input.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_session.h"

namespace {


void serviceSignals() {
    while (int signal = takeSignal()) {
        switch (signal) {
        case SIGWINCH:
            updateTerminalSize();
            break;
        case SIGCONT:
            requestFullRedraw();
            break;
        case SIGTSTP:
            suspendTerminal();
            break;
        default:
            actOnEndingSignal(signal);
        }
    }
}

// Sleeps until input, a signal, the deadline (when bounded) or the next blink change; true when
// input or a signal arrived.
bool sleepForInput(std::uint32_t deadline, bool bounded) {
    std::uint32_t time = hostNow();
    int timeout = -1;
    if (bounded) timeout = deadline > time ? static_cast<int>(std::min<std::uint32_t>(deadline - time, INT_MAX)) : 0;
    int blink = msUntilDrawnBlinkChange(time);
    if (blink >= 0 && (timeout < 0 || blink < timeout)) timeout = blink;
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe(), POLLIN, 0}};
    int ready = poll(watched, 2, timeout);
    if (ready > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        hostExit(hangUpExitCode);  // the terminal is gone
    }
    return ready != 0;
}

}  // namespace

void hostStart() {
    checkSeedSetting();
    openTerminal();
}

std::uint32_t hostNow() { return wallClockMs(); }

void hostWaitUntil(std::uint32_t deadline, bool wakeOnKey) {
    KeyWake wake;
    for (;;) {
        serviceSignals();
        readTerminalKeys();
        if (keyboardHasKey()) expectSound();
        presentScreen(hostNow());
        bool woken = wake.woken();
        if (!screenFits()) {
            checkBreak();  // the game is paused until the terminal is large enough, but Ctrl-C still ends it
        } else if ((wakeOnKey && woken) || hostNow() >= deadline) {
            return;
        }
        bool arrived = sleepForInput(deadline, screenFits());
        if (!arrived && screenFits() && hostNow() >= deadline) return;  // nothing new to read or show
    }
}

void hostToneAt(std::uint32_t time, std::uint16_t hz) { playTone(time, hz); }

std::uint64_t hostSeed() { return startSeed(); }

[[noreturn]] void hostExit(int code, std::string_view finalText) {
    presentScreen(hostNow());  // what the game left on the screen is what the player sees last
    closeTerminal();
    if (!finalText.empty()) std::fwrite(finalText.data(), 1, finalText.size(), stdout);
    std::fflush(stdout);
    std::exit(code);
}
