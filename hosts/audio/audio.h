// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker through SDL2's audio, for the desktop hosts (the audio subsystem only: the
// terminal stays the screen). The device is open only while it is needed (hosts/audio/
// audio_demand.h): the first key or tone opens it, about 2 s after the last sound or key it is
// closed, so that nothing runs for it while the speaker is silent, and the next key or tone opens
// it again. The openings and closings are made on a thread of the audio layer's own, so that
// neither the start-up nor a key waits for the sound system; the tones keep their logical times
// meanwhile. No device, no server or a
// failed opening leave the game silent from then on, and say nothing
// (hosts/audio/audio_device.h has the device itself).
#pragma once

#include <cstdint>

void startAudio();   // on the main thread, with the screen up and standard error held back
void expectSound();  // a key came in: it may start a sound, so the device opens ahead of it

// From time (the logical clock) on, the speaker plays hz (0 = off). Never blocks.
void playTone(std::uint32_t time, std::uint16_t hz);

// Stops the audio layer's thread, waiting for an opening or closing under way; afterwards only
// closeAudio touches standard error. The device is left as it is.
void stopAudio();
// Stops the thread and closes the device (a disk recording is complete); safe to call again.
void closeAudio();
