#include "platform/speaker.h"

#include "platform/clock.h"
#include "platform/host.h"

void toneOn(std::uint16_t hz) { toneAt(logicalNow(), hz); }

void toneOff() { toneAt(logicalNow(), 0); }

void toneBurst(std::uint16_t hz, std::uint16_t ms) {
    std::uint32_t start = logicalNow();
    toneAt(start, hz);
    toneAt(start + ms, 0);
}
