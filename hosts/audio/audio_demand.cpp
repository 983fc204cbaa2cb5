// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/audio/audio_demand.h"

#include <algorithm>

namespace {

// The unsigned difference read as signed survives the clock's wrap: from 4294967290 to 10 is 16,
// and the reverse is -16. It holds for times less than 2^31 ms apart.
std::int32_t msBetween(std::uint32_t from, std::uint32_t to) { return static_cast<std::int32_t>(to - from); }

void holdUntil(AudioDemand& demand, std::uint32_t until) {
    // A running hold is only ever lengthened; an earlier end leaves it alone.
    if (!demand.held || msBetween(demand.heldUntil, until) > 0) demand.heldUntil = until;
    demand.held = true;
}

}  // namespace

void demandAudio(AudioDemand& demand, std::uint32_t now) { holdUntil(demand, now + audioHoldMs); }

bool takeToneChange(AudioDemand& demand, std::uint32_t time, std::uint16_t hz) {
    if (hz == 0 && demand.lastToneHz == 0 && msBetween(demand.lastToneTime, time) >= 0) return false;
    demand.lastToneTime = time;
    demand.lastToneHz = hz;
    holdUntil(demand, time + audioHoldMs);
    return true;
}

std::uint32_t msAudioWanted(AudioDemand& demand, std::uint32_t now) {
    // A sounding tone outranks the hold. After silence stamped 5000 the hold ends at 7000, so
    // asking at 6500 gives 500.
    if (demand.lastToneHz != 0) return audioHoldMs;
    std::int32_t left = demand.held ? msBetween(now, demand.heldUntil) : 0;
    if (left <= 0) demand.held = false;
    return static_cast<std::uint32_t>(std::max(0, left));
}
