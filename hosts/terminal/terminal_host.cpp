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
#include "platform/replay.h"
#include "hosts/audio/audio.h"
#include "hosts/shared/seed.h"
#include "hosts/shared/signals.h"
#include "hosts/terminal/input.h"
#include "hosts/terminal/renderer.h"
#include "hosts/terminal/terminal_session.h"

namespace {

constexpr int backgroundCheckMs = 200;  // how soon a game in the background sees it is brought back
bool inBackground = false;
bool ownerAsked = false;    // the input asked terminalInHand this wake: the present need not ask again
bool terminalOpen = false;  // not for a replay turned into pictures, which needs no terminal

void serviceSignals() {
    while (int signal = takeSignal()) {
        switch (signal) {
        case SIGWINCH: updateTerminalSize(); break;
        case SIGCONT: terminalContinued(); break;
        case SIGTSTP: suspendTerminal(); break;
        default: actOnEndingSignal(signal);
        }
    }
}

}  // namespace

void hostStart() {
    checkSeedSetting(KESTROM_PROGRAM);
    openTerminal();
    terminalOpen = true;
}

// In the background the game neither reads nor draws (the terminal is another's): it stays paused
// where it is, watching for the foreground to come back.
void surfaceTakeInput() {
    serviceSignals();
    inBackground = !terminalInHand();
    ownerAsked = true;
    if (inBackground) return;
    readTerminalKeys();
    if (terminalGivenBack()) ownerAsked = false;  // a Ctrl-Z among the keys suspended: the present takes it again
    if (keyboardHasKey()) expectSound();
}

// Asks who owns the terminal once a wake: here only when no input was taken just before.
void surfacePresent(std::uint32_t now) {
    if (!ownerAsked) inBackground = !terminalInHand();
    ownerAsked = false;
    if (!inBackground) presentScreen(now);
}

bool surfacePaused() { return inBackground || !screenFits(); }

// Input and signals both wake the game: the loop then reads what arrived.
void surfaceSleep(int ms, bool) {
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

[[noreturn]] void hostExit(int code, std::string_view finalText) {
    ReplayEnding ending = endOfReplay(code, finalText);
    if (!terminalOpen) endProcess(ending.code, ending.finalText);
    code = ending.code;
    finalText = ending.finalText;
    surfacePresent(hostNow());  // what the game left on the screen is what the player sees last
    closeTerminal();
    endProcess(code, finalText);
}
