// SPDX-License-Identifier: GPL-2.0-or-later
// The sound device's figures for the terminal game: idling at the stake prompt after a won round
// with SDL's dummy audio driver standing in for a sound card, once the device has closed in the
// silence (processor time and wake-ups of all its threads); start-up with that device against
// none, in pairs; and, recorded through SDL's disk driver, the first click of a spin after 10 s
// of silence against the sample it was due on.
#pragma once

#include <string>

#include "bench/figures.h"

struct SoundFigures {
    Figure idleCpuAfterWin = bounded(
        "idle CPU with a sound device, after a won round",
        "user + system time of all threads at the stake prompt, the won entry blinking, for 10 s from the device's "
        "closing; SDL's dummy audio driver standing in for a sound card",
        "% of a core", 3, "under 0.2 %", 0, 0.2);
    Figure wakeUpsAfterWin = bounded("wake-ups with a sound device, after a won round",
                                     "context switches of all threads (voluntary and not) per second, the same 10 s",
                                     "/s", 1, "at most 15 /s", 0, 15);
    Figure startUpAgainstNone = bounded(
        "start-up, sound device against none",
        "exec to the complete cabinet with SDL's dummy audio driver less the same without an audio driver, run in "
        "pairs",
        "ms", 2, "within 1 ms", -1, 1);
    Figure firstClickAfterSilence = bounded(
        "first click after 10 s of silence",
        "samples from the click's due sample (the next click's less 105 ms) to its start, recorded through SDL's disk "
        "driver; a click lost counts as 240 (its 5 ms)",
        "samples", 0, "0 (on its sample)", 0, 0);
};

void measureIdleAfterAWin(const std::string& kestrom, SoundFigures& figures);
void measureStartUpAgainstNone(const std::string& kestrom, SoundFigures& figures);
void measureFirstClickAfterSilence(const std::string& kestrom, SoundFigures& figures);
