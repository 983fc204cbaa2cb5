#include "platform/terminal/signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <iterator>

namespace {

int pipeEnds[2] = {-1, -1};

constexpr int relayedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
// A failed write reports itself through its own error; the game has no use for dying of it.
constexpr int ignoredSignals[] = {SIGPIPE, SIGXFSZ};
// Signals whose default action leaves the process running (or that cannot be caught).
constexpr int harmlessSignals[] = {SIGCHLD, SIGURG, SIGSTOP, SIGTTIN, SIGTTOU, SIGKILL};

bool listed(const auto& signals, int signal) {
    return std::find(std::begin(signals), std::end(signals), signal) != std::end(signals);
}

bool inheritedIgnored(int signal) {
    struct sigaction current{};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

struct EmergencyRestore {
    volatile sig_atomic_t armed = 0;
    termios modes{};
    char escapes[128] = {};
    std::size_t escapeLength = 0;
    int savedStderr = -1;
    int capturedStderr = -1;
};

EmergencyRestore emergency;

void relay(int signal) {
    int saved = errno;
    unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t written = write(pipeEnds[1], &number, 1);
    errno = saved;
}

void restoreAndDie(int signal) {
    if (emergency.armed) {
        emergency.armed = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &emergency.modes);
        [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, emergency.escapes, emergency.escapeLength);
        replayCapturedStderr(emergency.capturedStderr, emergency.savedStderr);
        dup2(emergency.savedStderr, 2);
    }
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

void installSignalHandlers() {
    if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) pipeEnds[0] = pipeEnds[1] = -1;
    for (int signal : relayedSignals) install(signal, relay);
    for (int signal : ignoredSignals) std::signal(signal, SIG_IGN);
    // Every other signal that would end the process restores the terminal first. One the game was
    // started with ignored cannot end it, and stays ignored.
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        if (listed(relayedSignals, signal) || listed(ignoredSignals, signal) || listed(harmlessSignals, signal)) continue;
        if (!inheritedIgnored(signal)) install(signal, restoreAndDie);  // refused for the C library's own
    }
}

void relaySignal(int signal) { install(signal, relay); }

int signalPipe() { return pipeEnds[0]; }

int takeSignal() {
    unsigned char number = 0;
    return read(pipeEnds[0], &number, 1) == 1 ? number : 0;
}

void armEmergencyRestore(const termios& modes, std::string_view escapes, int savedStderr, int capturedStderr) {
    emergency.modes = modes;
    emergency.escapeLength = std::min(escapes.size(), sizeof emergency.escapes);
    std::copy_n(escapes.data(), emergency.escapeLength, emergency.escapes);
    emergency.savedStderr = savedStderr;
    emergency.capturedStderr = capturedStderr;
    emergency.armed = 1;
}

void disarmEmergencyRestore() { emergency.armed = 0; }

void replayCapturedStderr(int capturedStderr, int savedStderr) {
    if (capturedStderr < 0) return;
    lseek(capturedStderr, 0, SEEK_SET);
    char buffer[4096];
    ssize_t length;
    while ((length = read(capturedStderr, buffer, sizeof buffer)) > 0) {
        [[maybe_unused]] ssize_t written = write(savedStderr, buffer, static_cast<std::size_t>(length));
    }
    [[maybe_unused]] int truncated = ftruncate(capturedStderr, 0);
    lseek(capturedStderr, 0, SEEK_SET);
}
