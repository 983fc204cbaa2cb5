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
#include "platform/host_loop.h"
#include "platform/keyboard.h"
#include "platform/sdl_audio/audio.h"
#include "platform/seed.h"
#include "platform/signals.h"
#include "platform/wall_clock.h"
#include "platform/terminal/input.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_session.h"

namespace {

constexpr int backgroundCheckMs = 200;  // how soon a game in the background sees it is brought back
bool inBackground = false;

void serviceSignals() {
    while (int signal = takeSignal()) {
        switch (signal) {
        case SIGWINCH:
            updateTerminalSize();
            break;
        case SIGCONT:
            terminalContinued();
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
    checkSeedSetting("kestrom");
    openTerminal();
}

std::uint32_t hostNow() { return wallClockMs(); }

void hostWaitUntil(std::uint32_t deadline, bool wakeOnKey) { waitOnHost(deadline, wakeOnKey); }

// In the background the game neither reads nor draws (the terminal is another's): it stays paused
// where it is, watching for the foreground to come back.
void hostTakeInput() {
    serviceSignals();
    if (!terminalInHand()) return;
    readTerminalKeys();  // a Ctrl-Z among the keys suspends: the terminal is taken again to present
    if (keyboardHasKey()) expectSound();
}

void hostPresent(std::uint32_t now) {
    inBackground = !terminalInHand();
    if (!inBackground) presentScreen(now);
}

bool hostPaused() { return inBackground || !screenFits(); }

// Input and signals both wake the game: the loop then reads what arrived.
void hostSleep(int ms, bool) {
    if (inBackground) {
        pollfd relay{signalPipe(), POLLIN, 0};
        poll(&relay, 1, signalWaitBound(backgroundCheckMs));
        return;
    }
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe(), POLLIN, 0}};
    int ready = poll(watched, 2, signalWaitBound(ms));
    if (ready > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        hostExit(hangUpExitCode);  // the terminal is gone
    }
}

void hostToneAt(std::uint32_t time, std::uint16_t hz) { playTone(time, hz); }

std::uint64_t hostSeed() { return startSeed(); }

[[noreturn]] void hostExit(int code, std::string_view finalText) {
    hostPresent(hostNow());  // what the game left on the screen is what the player sees last
    closeTerminal();
    if (!finalText.empty()) std::fwrite(finalText.data(), 1, finalText.size(), stdout);
    std::fflush(stdout);
    std::exit(code);
}
