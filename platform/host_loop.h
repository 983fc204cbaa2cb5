// SPDX-License-Identifier: GPL-2.0-or-later
// The wait of every real host (terminal, window, page): take what arrived, present what changed,
// and sleep until the deadline, the next blink phase or input, whichever comes first. Each real
// host defines the four functions below, its surface: how it reads input, draws and sleeps; its
// hostWaitUntil (platform/host.h) is waitOnHost.
#pragma once

#include <cstdint>

void waitOnHost(std::uint32_t deadline, bool wakeOnKey);

// The screen as it last stands, presented and blinking until the process ends; no input taken.
[[noreturn]] void showScreenForever();

// A replay's pace on a real host (platform/replay.h): takes the viewer's keys and presents the
// screen until the wall clock reaches the replay's time at its speed; while it is paused (or the
// host is), it waits. At no pace at all, it presents a frame every few ms of the wall clock.
void paceReplay(std::uint32_t time);
// A replay's end: its last screen, shown and blinking until the viewer presses a key.
[[noreturn]] void holdReplayScreen();

// Moves whatever input arrived meanwhile into the keyboard buffer and acts on the host's signals;
// it may end the program (a closed window, a hang-up).
void hostTakeInput();
// Presents the changes presentedScreen (platform/screen_tracker.h) reports for that time, if any.
void hostPresent(std::uint32_t now);
// Whether the game must stay where it is (a terminal too small to show it); Ctrl-Break still ends it.
bool hostPaused();
// Sleeps for at most ms (-1: without bound) or until input arrives; a host that can tell keys
// from other input wakes for a key only when wakeOnKey is set.
void hostSleep(int ms, bool wakeOnKey);
