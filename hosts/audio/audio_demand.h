// SPDX-License-Identifier: GPL-2.0-or-later
// When the speaker needs its audio device: while a tone sounds, and until audioHoldMs after the
// last sound ended or the last key came in (a key may start a sound: a stake's keys come before
// its spin, so the device opens ahead of the first click). Pure, on the host's milliseconds,
// which wrap around.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t audioHoldMs = 2000;

struct AudioDemand {
    std::uint32_t lastToneTime = 0;
    std::uint16_t lastToneHz = 0;  // the last tone change taken; 0 is silence
    bool held = false;             // until heldUntil; a hold found run out is let go, so that a
    std::uint32_t heldUntil = 0;   // time weeks old is never compared across the clock's wrap
};

// A key came in: the device is wanted from now on for audioHoldMs.
void demandAudio(AudioDemand& demand, std::uint32_t now);

// A tone change from time on; false when it changes nothing (silence stamped after silence), so
// neither the speaker nor the device need hear of it.
bool takeToneChange(AudioDemand& demand, std::uint32_t time, std::uint16_t hz);

// How much longer from now the device is wanted: 0 when it is not; audioHoldMs while a tone
// sounds (asked again then). Asked again at the latest when that time is up.
std::uint32_t msAudioWanted(AudioDemand& demand, std::uint32_t now);
