// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/emergency_restore.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace {

// Keeps ready what a fatal signal handler needs to give the terminal back, in fixed storage
// because a handler must not allocate. Arming fills the one shared record; the restore uses it at
// most once per arming, and disarming makes it do nothing.
struct EmergencyRestore {
    volatile sig_atomic_t armed = 0;
    termios modes{};
    char escapes[128] = {};
    std::size_t escapeLength = 0;
    int savedStderr = -1;
    int capturedStderr = -1;
};

EmergencyRestore emergency;

}  // namespace

void armEmergencyRestore(const termios& modes, std::string_view escapes, int savedStderr, int capturedStderr) {
    emergency.modes = modes;
    emergency.escapeLength = std::min(escapes.size(), sizeof emergency.escapes);
    std::copy_n(escapes.data(), emergency.escapeLength, emergency.escapes);
    emergency.savedStderr = savedStderr;
    emergency.capturedStderr = capturedStderr;
    // Must stay the last store: armed any earlier, a signal landing during the copy would restore
    // from half-filled fields.
    emergency.armed = 1;
}

void disarmEmergencyRestore() { emergency.armed = 0; }

void restoreInEmergency() {
    if (!emergency.armed) return;
    // Cleared first, so that a second fatal signal during the restore does not start it over.
    emergency.armed = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &emergency.modes);
    [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, emergency.escapes, emergency.escapeLength);
    // Comes after the escapes, so the text lands on the normal screen.
    replayCapturedStderr(emergency.capturedStderr, emergency.savedStderr);
    dup2(emergency.savedStderr, 2);
}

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
