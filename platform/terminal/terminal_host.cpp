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
#include "platform/replay.h"
#include "platform/sdl_audio/audio.h"
#include "platform/seed.h"
#include "platform/signals.h"
#include "platform/wall_clock.h"
#include "platform/terminal/input.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_session.h"

namespace {

bool terminalOpen = false;  // not for a replay turned into pictures, which needs no terminal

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
    terminalOpen = true;
}

std::uint32_t hostNow() { return replayPlaying() ? replayNow() : wallClockMs(); }

void hostWaitUntil(std::uint32_t deadline, bool wakeOnKey) {
    if (replayPlaying()) return replayWait(deadline, wakeOnKey);
    waitOnHost(deadline, wakeOnKey);
}

void hostTakeInput() {
    serviceSignals();
    readTerminalKeys();
    if (keyboardHasKey()) expectSound();
}

void hostPresent(std::uint32_t now) { presentScreen(now); }

bool hostPaused() { return !screenFits(); }

// Input and signals both wake the game: the loop then reads what arrived.
void hostSleep(int ms, bool) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe(), POLLIN, 0}};
    int ready = poll(watched, 2, ms);
    if (ready > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        hostExit(hangUpExitCode);  // the terminal is gone
    }
}

void hostToneAt(std::uint32_t time, std::uint16_t hz) {
    if (!replayPlaying() || (terminalOpen && replayAtFullSpeed())) playTone(time, hz);
}

std::uint64_t hostSeed() { return startSeed(); }

[[noreturn]] void hostExit(int code, std::string_view finalText) {
    ReplayEnding ending = endOfReplay(code, finalText);
    code = ending.code;
    finalText = ending.finalText;
    if (!terminalOpen) std::exit(code);
    presentScreen(hostNow());  // what the game left on the screen is what the player sees last
    closeTerminal();
    if (!finalText.empty()) std::fwrite(finalText.data(), 1, finalText.size(), stdout);
    std::fflush(stdout);
    std::exit(code);
}
