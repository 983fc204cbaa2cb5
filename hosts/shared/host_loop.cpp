// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/shared/host_loop.h"

#include <algorithm>
#include <climits>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "hosts/shared/screen_tracker.h"

namespace {

// Until the deadline or the next blink phase, whichever is sooner.
int msToSleep(std::uint32_t deadline, std::uint32_t now) {
    int untilDeadline = deadline > now ? static_cast<int>(std::min<std::uint32_t>(deadline - now, INT_MAX)) : 0;
    int untilBlink = msUntilScreenChange(presentedScreen, now);
    return untilBlink >= 0 ? std::min(untilDeadline, untilBlink) : untilDeadline;
}

}  // namespace

void hostWaitUntil(std::uint32_t deadline, bool wakeOnKey) {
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
        surfaceSleep(paused ? -1 : msToSleep(deadline, hostNow()), wakeOnKey);
    }
}

void showScreenForever() {
    for (;;) {
        surfacePresent(hostNow());
        surfaceSleep(msUntilScreenChange(presentedScreen, hostNow()), false);
    }
}
