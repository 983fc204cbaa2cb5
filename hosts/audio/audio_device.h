// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's SDL2 audio device, one opening at a time: SDL's audio subsystem comes up with the
// device and goes down with it, so that none of SDL's threads (the device's feeder, a sound
// system's device watcher) runs while the device is closed. The device plays the speaker's
// synthesis through a callback, 48 kHz float mono in blocks of 480 frames (another rate if the
// device insists). SDL_AUDIODRIVER and the rest of SDL's settings apply as SDL reads them; the
// disk driver records the whole run into one file (hosts/audio/disk_recording.h).
// KESTROM_SPEAKER_FILTER=off plays the bare square wave, without the speaker's low-pass and DC
// blocker (for tests that measure the rendered samples).
// Nothing SDL or the sound libraries say reaches the screen: SDL's log is dropped, ALSA's error
// reports are silenced, and standard error goes to /dev/null while a device opens and closes.
#pragma once

#include <cstdint>

void prepareAudioDevice();  // on the main thread, once, before any opening: SDL's hints and log
bool openAudioDevice();     // open and playing; false when there is none (and the subsystem is down)
void closeAudioDevice();    // closed and the subsystem down; a disk recording holds all it played

// From time (the logical clock) on, the speaker plays hz (0 = off); never blocks. Posted while
// the device is closed, it plays once the device opens.
void postSpeakerTone(std::uint32_t time, std::uint16_t hz);
