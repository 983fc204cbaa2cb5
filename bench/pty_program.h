// SPDX-License-Identifier: GPL-2.0-or-later
// A program in an 80 x 25 pseudo-terminal, seen as a player's terminal sees it: every byte it
// writes, stamped with the time of the read that brought it, the screen those bytes draw, and
// the keys sent to it; and what /proc tells of the process: processor time and peak memory.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/screen_model.h"

using BenchClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int benchBroken = 3;  // the exit code when something could not be measured at all

struct Chunk {
    BenchClock::time_point time;  // when the read returned
    std::size_t end;              // offset in the output just after this read
};

struct PtyProgram {
    int master = -1;
    pid_t pid = -1;
    BenchClock::time_point launched;  // just before the fork
    std::string output;
    std::vector<Chunk> chunks;
    ScreenModel screen;
    bool ended = false;  // the program closed the terminal
};

double ms(BenchClock::duration duration);

struct EnvironmentSetting {
    std::string name, value;
};

// Starts the program in a new pseudo-terminal with a UTF-8 locale, TERM=xterm-256color and the
// given settings, in the given working directory.
PtyProgram startInPty(const std::string& binary, const std::vector<std::string>& arguments,
                      const std::string& directory, const std::vector<EnvironmentSetting>& environment);

void send(PtyProgram& program, std::string_view keys);

// One read of what the program wrote, waiting at most the timeout; false once it closed the
// terminal.
bool pump(PtyProgram& program, BenchClock::duration timeout);

// Reads until the check, made after every read, holds; the time of the read that made it hold.
// Ends the bench with the description when the limit passes first.
BenchClock::time_point readUntil(PtyProgram& program, const std::function<bool(const ScreenModel&)>& check,
                                 const char* description, BenchClock::duration limit = 10s);

// Reads until the program has written nothing for the gap (or the limit passes).
void settle(PtyProgram& program, BenchClock::duration gap, BenchClock::duration limit = 5s);

// Reads until the program closes the terminal; its exit status from waitpid.
int readToEnd(PtyProgram& program, BenchClock::duration limit = 30s);

// What a process's threads cost over a span: processor time in ms, voluntary context switches
// (each a sleep the thread woke from) and all context switches (voluntary and not, so preemptions
// of a thread awake too), of all the threads and of SDL's audio thread alone (named "SDLAudio..."),
// which runs for the sound device beside the game.
struct ThreadCounters {
    double cpuMs = 0, audioCpuMs = 0;
    double wakeUps = 0, audioWakeUps = 0;
    double switches = 0;
};

// A tally of those costs that keeps the threads that end within the span: the kernel drops an
// ended thread from /proc/PID/task, so a sum over the live threads would lose its time. Each
// thread's counters are read at the start and at every sample; a thread adds its last reading
// less its first, one born within the span counting from zero. A thread that ends loses only
// what it cost after its last reading: sample every 100 ms or so while the span lasts.
struct ThreadTally {
    struct Span {
        ThreadCounters first, last;
    };
    pid_t pid = -1;
    std::map<pid_t, Span> threads;  // by thread id
};

ThreadTally startTally(pid_t pid);
void sampleTally(ThreadTally& tally);
// Samples once more: what the threads cost since the start.
ThreadCounters tallied(ThreadTally& tally);

// Reads for the length, sampling the tally at least every 100 ms.
void pumpFor(PtyProgram& program, BenchClock::duration length, ThreadTally* tally = nullptr);

// The peak resident set size (VmHWM) in MiB.
double peakResidentMiB(pid_t pid);

// The number of the process's threads whose name begins with prefix.
int threadsNamed(pid_t pid, std::string_view prefix);
