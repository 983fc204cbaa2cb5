// Signals while the game runs. Interrupt, termination, hang-up, window size, stop and continue
// are relayed through a self-pipe to the wait loop, which acts on them between two frames.
// Broken pipe and file too large are ignored (the write that failed reports it). Every other
// signal whose default action ends the process (segmentation fault, abort, quit, the user
// signals, alarms, the real-time signals ...) restores the terminal at once,
// async-signal-safely, and then takes its default action.
#pragma once

#include <string_view>
#include <termios.h>

void installSignalHandlers();
int signalPipe();  // the read end, for poll()
int takeSignal();  // the next relayed signal, 0 when none is pending

// Puts the relay back for a signal that was set to its default action (stop, for instance).
void relaySignal(int signal);

// What a fatal signal restores: the modes of the terminal on standard input, the escape text
// (written to standard output) that shows the cursor and leaves the alternate screen, and
// standard error (its saved descriptor and the captured text).
void armEmergencyRestore(const termios& modes, std::string_view escapes, int savedStderr, int capturedStderr);
void disarmEmergencyRestore();

// Copies what was captured from standard error to the real one, then empties the capture.
// Async-signal-safe.
void replayCapturedStderr(int capturedStderr, int savedStderr);
