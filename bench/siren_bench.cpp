// SPDX-License-Identifier: GPL-2.0-or-later
// Plays the double siren (effect 3) on the terminal host, its real clock, waits and speaker, and
// stamps every tone change on the wall clock as the platform's speaker hands it to the host. After
// the terminal is given back, one line per run goes to standard output:
// "siren-run WALL-MS TONE-CHANGES LONGEST-STEP-MS", the wall time from the first tone change to
// the speaker off. Needs a terminal, like the game; kestrom_pty_bench runs it in one.
// Usage: kestrom_siren_bench [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/host.h"
#include "reels/effects.h"

namespace {

struct ToneChange {
    std::chrono::steady_clock::time_point wall;
    std::uint16_t hz;
};

std::vector<ToneChange> changes;

double ms(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

// The link wraps the host's hostToneAt (its mangled name): every call comes here first.
extern "C" void __real__Z10hostToneAtjt(std::uint32_t time, std::uint16_t hz);
extern "C" void __wrap__Z10hostToneAtjt(std::uint32_t time, std::uint16_t hz) {
    changes.push_back({std::chrono::steady_clock::now(), hz});
    __real__Z10hostToneAtjt(time, hz);
}

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 1;
    changes.reserve(1000);
    hostStart();
    std::string report;
    for (int run = 0; run < runs; ++run) {
        delayMs(100);  // the screen presented and the host settled, as before a siren in the game
        changes.clear();
        playEffect(3);
        double longest = 0;
        for (std::size_t i = 1; i < changes.size(); ++i) {
            longest = std::max(longest, ms(changes[i].wall - changes[i - 1].wall));
        }
        bool endsOff = !changes.empty() && changes.back().hz == 0;
        char line[96];
        std::snprintf(line, sizeof line, "siren-run %.3f %zu %.3f%s\n",
                      endsOff ? ms(changes.back().wall - changes.front().wall) : -1.0, changes.size(), longest,
                      endsOff ? "" : " (the speaker was not switched off)");
        report += line;
    }
    hostExit(0, report);
}
