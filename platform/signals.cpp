// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/replay.h"

namespace {

int pipeEnds[2] = {-1, -1};

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};
// A failed write reports itself through its own error; the game has no use for dying of it.
constexpr int ignoredSignals[] = {SIGPIPE, SIGXFSZ};
// Signals whose default action leaves the process running (or that cannot be caught).
constexpr int harmlessSignals[] = {SIGCHLD, SIGURG, SIGSTOP, SIGTTIN, SIGTTOU, SIGKILL, SIGWINCH, SIGCONT, SIGTSTP};

void (*restoreBeforeDying)() = nullptr;

bool listed(const auto& signals, int signal) {
    return std::find(std::begin(signals), std::end(signals), signal) != std::end(signals);
}

bool inheritedIgnored(int signal) {
    struct sigaction current{};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void relay(int signal) {
    int saved = errno;
    unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t written = write(pipeEnds[1], &number, 1);
    errno = saved;
}

void restoreAndDie(int signal) {
    if (restoreBeforeDying != nullptr) restoreBeforeDying();
    std::signal(signal, SIG_DFL);
    raise(signal);  // delivered with its default action once this handler returns
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void installSignalHandlers(std::initializer_list<int> hostSignals, void (*emergencyRestore)()) {
    restoreBeforeDying = emergencyRestore;
    if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) pipeEnds[0] = pipeEnds[1] = -1;
    std::vector<int> relayed(std::begin(endingSignals), std::end(endingSignals));
    relayed.insert(relayed.end(), hostSignals);
    for (int signal : relayed) install(signal, relay);
    for (int signal : ignoredSignals) std::signal(signal, SIG_IGN);
    // Every other signal that would end the process restores first. One the game was started with
    // ignored cannot end it, and stays ignored.
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        if (listed(relayed, signal) || listed(ignoredSignals, signal) || listed(harmlessSignals, signal)) continue;
        if (!inheritedIgnored(signal)) install(signal, restoreAndDie);  // refused for the C library's own
    }
}

void relaySignal(int signal) { install(signal, relay); }

int signalPipe() { return pipeEnds[0]; }

int takeSignal() {
    unsigned char number = 0;
    return read(pipeEnds[0], &number, 1) == 1 ? number : 0;
}

void actOnEndingSignal(int signal) {
    if (signal == SIGINT && replayPlaying()) leaveReplay();  // a replay's Ctrl-C is the viewer's
    if (signal == SIGINT) keyboardSignalBreak();
    else if (signal == SIGTERM || signal == SIGHUP) hostExit(128 + signal);
}
