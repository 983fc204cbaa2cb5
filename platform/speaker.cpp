// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/speaker.h"

#include "platform/clock.h"
#include "platform/host.h"

// Turns tone requests into hostToneAt calls stamped by logicalNow.
void toneOn(std::uint16_t hz) { hostToneAt(logicalNow(), hz); }

void toneOff() { hostToneAt(logicalNow(), 0); }

void toneBurst(std::uint16_t hz, std::uint16_t ms) {
    // Both stamps share one reading, so they lie exactly ms apart.
    std::uint32_t start = logicalNow();
    hostToneAt(start, hz);
    hostToneAt(start + ms, 0);
}
