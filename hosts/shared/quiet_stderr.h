// SPDX-License-Identifier: GPL-2.0-or-later
// Standard error sent to /dev/null for as long as a QuietStderr lives: what the libraries print
// while they open or close a device (a sound server, a display) is not the game's to show; the
// game says in its own words what failed.
#pragma once

#include <fcntl.h>
#include <unistd.h>

struct QuietStderr {
    int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    QuietStderr() {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};
