// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/shared/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/replay.h"

namespace {

int pipeEnds[2] = {-1, -1};
// Each relayed signal is noted here first; the pipe only wakes the wait. Without a pipe (no
// descriptor left for it) the notes alone carry the signals, and waits are kept short.
std::atomic<bool> pending[NSIG] = {};
static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");
constexpr int waitSliceWithoutPipeMs = 100;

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
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void relay(int signal) {
    pending[signal].store(true);
    if (pipeEnds[1] < 0) return;
    int saved = errno;
    unsigned char wake = 0;
    [[maybe_unused]] ssize_t written = write(pipeEnds[1], &wake, 1);
    errno = saved;
}

void restoreAndDie(int signal) {
    if (restoreBeforeDying != nullptr) restoreBeforeDying();
    std::signal(signal, SIG_DFL);
    raise(signal);  // delivered with its default action once this handler returns
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action {};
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

int signalWaitBound(int ms) {
    if (pipeEnds[0] >= 0) return ms;
    return ms < 0 ? waitSliceWithoutPipeMs : std::min(ms, waitSliceWithoutPipeMs);
}

int takeSignal() {
    unsigned char wakes[64];
    while (pipeEnds[0] >= 0 && read(pipeEnds[0], wakes, sizeof wakes) > 0) {
    }
    for (int signal = 1; signal < NSIG; ++signal) {
        if (pending[signal].exchange(false)) return signal;
    }
    return 0;
}

void actOnEndingSignal(int signal) {
    if (signal == SIGINT && replayPlaying()) leaveReplay();  // a replay's Ctrl-C is the viewer's
    if (signal == SIGINT) keyboardSignalBreak();
    else if (signal == SIGTERM || signal == SIGHUP) hostExit(128 + signal);
}
