// SPDX-License-Identifier: GPL-2.0-or-later
// The real terminal as the game's host: the wall clock, its surface for the platform's wait loop
// (the keys typed, the signals acted on between two frames, the drawing, a poll() on the terminal
// and the signals), and the exit that gives the terminal back first.
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/host.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/shared/host_loop.h"
#include "platform/keyboard.h"
#include "hosts/audio/audio.h"
#include "hosts/shared/seed.h"
#include "hosts/shared/signals.h"
#include "hosts/terminal/input.h"
#include "hosts/terminal/renderer.h"
#include "hosts/terminal/terminal_session.h"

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

}  // namespace

void hostStart() {
    checkSeedSetting();
    openTerminal();
}

void surfaceTakeInput() {
    serviceSignals();
    readTerminalKeys();
    if (keyboardHasKey()) expectSound();
}

void surfacePresent(std::uint32_t now) { presentScreen(now); }

bool surfacePaused() { return !screenFits(); }

// Input and signals both wake the game: the loop then reads what arrived.
void surfaceSleep(int ms, bool) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe(), POLLIN, 0}};
    int ready = poll(watched, 2, ms);
    if (ready > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        hostExit(hangUpExitCode);  // the terminal is gone
    }
}

[[noreturn]] void hostExit(int code, std::string_view finalText) {
    presentScreen(hostNow());  // what the game left on the screen is what the player sees last
    closeTerminal();
    endProcess(code, finalText);
}
