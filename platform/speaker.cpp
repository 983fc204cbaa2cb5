// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/speaker.h"

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/host.h"

namespace {

// KESTROM_TONE_LOG names a file that gets every change of the speaker as a "time hz" line, so
// that the sound of one game can be compared across hosts; each line is written as it comes, so
// that a reader sees how far the sound has gone.
std::FILE* toneLog() {
    static std::FILE* log = [] {
        const char* path = std::getenv("KESTROM_TONE_LOG");
        std::FILE* file = path != nullptr && *path != '\0' ? std::fopen(path, "w") : nullptr;
        if (file != nullptr) std::setvbuf(file, nullptr, _IOLBF, 0);
        return file;
    }();
    return log;
}

void changeTone(std::uint32_t time, std::uint16_t hz) {
    if (std::FILE* log = toneLog())
        std::fprintf(log, "%u %u\n", static_cast<unsigned>(time), static_cast<unsigned>(hz));
    hostToneAt(time, hz);
}

}  // namespace

void toneOn(std::uint16_t hz) { changeTone(logicalNow(), hz); }

void toneOff() { changeTone(logicalNow(), 0); }

void toneBurst(std::uint16_t hz, std::uint16_t ms) {
    std::uint32_t start = logicalNow();
    changeTone(start, hz);
    changeTone(start + ms, 0);
}
