// SPDX-License-Identifier: GPL-2.0-or-later
// Signals while a real host runs the game. Interrupt, termination and hang-up, and the signals a
// host asks for besides (the terminal's window size, stop and continue), are relayed to the
// host's wait, which acts on them between two frames: noted, and woken through a self-pipe (or,
// when no pipe could be made, within a short slice of its wait). Broken pipe and file too
// large are ignored (the write that failed reports it). Every other signal whose default action
// ends the process (segmentation fault, abort, quit, the user signals, alarms, the real-time
// signals ...) first runs the host's emergency restore and then takes its default action.
#pragma once

#include <csignal>
#include <initializer_list>

// The exit code of a game whose player is gone (a hang-up, the terminal or the display lost).
inline constexpr int hangUpExitCode = 128 + SIGHUP;

// emergencyRestore, when given, must be async-signal-safe.
void installSignalHandlers(std::initializer_list<int> hostSignals = {}, void (*emergencyRestore)() = nullptr);
int signalPipe();  // the read end, for poll(); -1 when there is none
// The longest a poll() on signalPipe() may wait (ms, -1 without bound) to see a signal in time.
int signalWaitBound(int ms);
int takeSignal();  // the next relayed signal, 0 when none is pending

// Puts the relay back for a signal that was set to its default action (stop, for instance).
void relaySignal(int signal);

// What interrupt, termination and hang-up do on every host: the interrupt is Ctrl-Break, the other
// two end the game at once with 128 + the signal's number, as a shell reports such an end.
void actOnEndingSignal(int signal);
