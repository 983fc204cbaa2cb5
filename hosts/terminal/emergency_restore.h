// SPDX-License-Identifier: GPL-2.0-or-later
// What a fatal signal restores of the terminal, at once and async-signal-safely, before the signal
// takes its default action: the modes of the terminal on standard input, the escape text (written
// to standard output) that shows the cursor and leaves the alternate screen, and standard error
// (its saved descriptor and the captured text).
#pragma once

#include <string_view>
#include <termios.h>

void armEmergencyRestore(const termios& modes, std::string_view escapes, int savedStderr, int capturedStderr);
void disarmEmergencyRestore();
void restoreInEmergency();  // what the armed restore holds, once; the signal handlers' restore

// Copies what was captured from standard error to the real one, then empties the capture.
// Async-signal-safe.
void replayCapturedStderr(int capturedStderr, int savedStderr);
