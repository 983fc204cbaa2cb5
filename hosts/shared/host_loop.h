// SPDX-License-Identifier: GPL-2.0-or-later
// The wait of every real host (terminal, window, page): take what arrived, present what changed,
// and sleep until the deadline, the next blink phase or input, whichever comes first: the real
// hosts' hostWaitUntil (platform/host.h), defined once in host_loop.cpp. Each real host defines
// the four surface functions below, the loop's calls to it: how it reads input, draws and sleeps.
// The game never calls them; its calls to a host are the host* functions of platform/host.h.
#pragma once

#include <cstdint>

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
void surfaceTakeInput();
// Presents the changes presentedScreen (hosts/shared/screen_tracker.h) reports for that time, if any.
void surfacePresent(std::uint32_t now);
// Whether the game must stay where it is (a terminal too small to show it); Ctrl-Break still ends it.
bool surfacePaused();
// Sleeps for at most ms (-1: without bound) or until input arrives; a host that can tell keys
// from other input wakes for a key only when wakeOnKey is set.
void surfaceSleep(int ms, bool wakeOnKey);
