// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker through SDL2's audio (the audio subsystem only: the terminal stays the screen).
// The device is opened at start-up with a callback, 48 kHz float mono in blocks of 480 frames
// (another rate if the device insists); no device, no server or a failed open leave the game
// silent and say nothing. SDL_AUDIODRIVER, SDL_DISKAUDIOFILE and the rest of SDL's settings
// apply as SDL reads them. KESTROM_SPEAKER_FILTER=off plays the bare square wave, without the
// speaker's low-pass and DC blocker (for tests that measure the rendered samples).
// Nothing SDL or the sound libraries say reaches the screen: SDL's log is dropped, ALSA's error
// reports are silenced, and standard error goes to /dev/null while the device opens and closes.
#pragma once

#include <cstdint>

void openAudio();   // call with the screen up and standard error already held back
void closeAudio();  // stops the callback and closes the device (a disk file is complete); safe to call again

// From time (the logical clock) on, the speaker plays hz (0 = off). Never blocks.
void playTone(std::uint32_t time, std::uint16_t hz);
