// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host_loop.h"

#include <algorithm>
#include <climits>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/screen_tracker.h"

namespace {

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

void waitOnHost(std::uint32_t deadline, bool wakeOnKey) {
    KeyWake wake;
    for (;;) {
        hostTakeInput();
        hostPresent(hostNow());
        bool woken = wake.woken();
        bool paused = hostPaused();
        if (paused) {
            checkBreak();  // the game waits until it can be shown, but Ctrl-Break still ends it
        } else if ((wakeOnKey && woken) || hostNow() >= deadline) {
            return;
        }
        hostSleep(paused ? -1 : msToSleep(deadline, hostNow(), wakeOnKey), wakeOnKey);
    }
}

void showScreenForever() {
    for (;;) {
        hostPresent(hostNow());
        hostSleep(msUntilScreenChange(presentedScreen, hostNow()), false);
    }
}
