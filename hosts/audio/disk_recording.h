// SPDX-License-Identifier: GPL-2.0-or-later
// SDL's disk driver (SDL_AUDIODRIVER=disk) writes a device's samples to a file, and starts the
// file anew at every opening; the speaker's device closes in every silence. So the driver is given
// a pipe for each opening instead, and a relay thread writes what comes through it into the file
// SDL_DISKAUDIOFILE names (SDL's own default, sdlaudio.raw, without it): one recording of the
// whole run, each opening's samples following the last after as much silence as the device was
// closed (left as a hole in the file: it reads as zeros and takes no space).
// All but the first call are made on the audio layer's thread, one opening at a time.
#pragma once

#include <cstdint>
#include <string>

void nameDiskRecording();  // reads SDL_DISKAUDIOFILE; on the main thread, before any opening

// The device name to open the disk driver with (the pipe's end), or "" when the file cannot be
// written.
std::string beginDiskSession();
// After the opening: when it succeeded, with the device's bytes per second, the relay starts after
// the silence since the last session; either way the pipe's spare end is closed.
void startDiskSession(bool opened, int bytesPerFrame, int framesPerSecond);
// After the device closed (so the driver closed its end): waits until the relay wrote the rest.
void finishDiskSession();
