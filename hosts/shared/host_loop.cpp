// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/shared/host_loop.h"

#include <algorithm>
#include <climits>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/replay.h"
#include "platform/wall_clock.h"
#include "hosts/shared/screen_tracker.h"

namespace {

// At no pace, a frame in this many ms of the wall clock is as much as anyone sees.
constexpr std::uint32_t framePeriodMs = 15;
std::uint32_t lastFrameWall = 0;

// Until the deadline or the next blink phase, whichever is sooner. A wait for a key sleeps from
// blink phase to blink phase while something blinks, and ends at the first phase after its
// deadline: a poll that finds no key then costs no wake-up of its own, and comes back at most a
// blink phase (230 ms) later. Other waits keep their time to the millisecond (the sound's steps).
int msToSleep(std::uint32_t deadline, std::uint32_t now, bool wakeOnKey) {
    int untilDeadline = deadline > now ? static_cast<int>(std::min<std::uint32_t>(deadline - now, INT_MAX)) : 0;
    int untilBlink = msUntilScreenChange(presentedScreen, now);
    if (untilBlink < 0) return untilDeadline;
    return wakeOnKey ? untilBlink : std::min(untilDeadline, untilBlink);
}

}  // namespace

void hostWaitUntil(std::uint32_t deadline, bool wakeOnKey) {
    if (replayPlaying()) return replayWait(deadline, wakeOnKey);
    KeyWake wake;
    for (;;) {
        surfaceTakeInput();
        surfacePresent(hostNow());
        bool woken = wake.woken();
        bool paused = surfacePaused();
        if (paused) {
            checkBreak();  // the game waits until it can be shown, but Ctrl-Break still ends it
        } else if ((wakeOnKey && woken) || hostNow() >= deadline) {
            return;
        }
        surfaceSleep(paused ? -1 : msToSleep(deadline, hostNow(), wakeOnKey), wakeOnKey);
    }
}

void showScreenForever() {
    for (;;) {
        surfacePresent(hostNow());
        surfaceSleep(msUntilScreenChange(presentedScreen, hostNow()), false);
    }
}

void paceReplay(std::uint32_t time) {
    for (;;) {
        surfaceTakeInput();
        bool held = replayPaused() || surfacePaused();
        int ms = held ? -1 : msUntilReplayTime(time);
        if (!held && replaySpeed() == replayAsFastAsPossible && wallClockMs() - lastFrameWall < framePeriodMs) return;
        std::uint32_t shown = held ? hostNow() : replayTimeShown(time);
        surfacePresent(shown);
        lastFrameWall = wallClockMs();
        if (ms <= 0 && !held) return;
        int untilBlink = msUntilScreenChange(presentedScreen, shown);
        surfaceSleep(held || untilBlink < 0 ? ms : std::min(ms, untilBlink), true);
    }
}

void holdReplayScreen() {
    for (;;) {
        surfaceTakeInput();  // a key leaves
        surfacePresent(hostNow());
        surfaceSleep(msUntilScreenChange(presentedScreen, hostNow()), true);
    }
}
