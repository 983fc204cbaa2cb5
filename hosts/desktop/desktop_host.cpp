// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/desktop/desktop_host.h"

#include <cstdio>
#include <cstdlib>

#include "hosts/audio/audio.h"
#include "hosts/shared/seed.h"
#include "platform/host.h"
#include "platform/replay.h"
#include "platform/wall_clock.h"

// While a replay plays, its own clock is the game's, and its sound is played at its own pace only.
std::uint32_t hostNow() { return replayPlaying() ? replayNow() : wallClockMs(); }

void hostToneAt(std::uint32_t time, std::uint16_t hz) {
    if (!replayPlaying() || replayAtFullSpeed()) playTone(time, hz);
}

std::uint64_t hostSeed() { return startSeed(); }

void endProcess(int code, std::string_view finalText) {
    if (!finalText.empty()) std::fwrite(finalText.data(), 1, finalText.size(), stdout);
    std::fflush(stdout);
    std::exit(code);
}
