// SPDX-License-Identifier: GPL-2.0-or-later
#include "bench/pty_program.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Runs a program on a pseudo-terminal, records what it writes and adds up what its threads cost.
// Terminal input all passes through pump, which extends the output, stamps a chunk and updates the
// screen; readUntil, settle, readToEnd and pumpFor are loops around it with different ends.
// readToEnd also reaps the process and closes the terminal, so it comes last. A tally goes from
// startTally through sampleTally to tallied, which still needs a live process to read.
double ms(BenchClock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

PtyProgram startInPty(const std::string& binary, const std::vector<std::string>& arguments,
                      const std::string& directory, const std::vector<EnvironmentSetting>& environment) {
    PtyProgram program;
    clearScreenModel(program.screen);
    // The pointers borrow from binary and arguments and the list ends with a null pointer, as
    // execv requires.
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    winsize size{};
    size.ws_row = screenRows;
    size.ws_col = screenColumns;
    program.launched = BenchClock::now();
    program.pid = forkpty(&program.master, nullptr, nullptr, &size);
    if (program.pid == 0) {
        // From here to the _exit below only the child runs. _exit skips the exit handlers and
        // stdio buffers copied from the bench; the codes 126 and 127 reach readToEnd's status.
        if (chdir(directory.c_str()) != 0) _exit(126);
        setenv("LANG", "C.UTF-8", 1);
        // LC_ALL would override LANG. The caller's settings come after these, so they can replace
        // them.
        unsetenv("LC_ALL");
        setenv("TERM", "xterm-256color", 1);
        for (const EnvironmentSetting& setting : environment) setenv(setting.name.c_str(), setting.value.c_str(), 1);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    if (program.pid < 0) {
        std::perror("kestrom-bench: forkpty");
        std::exit(benchBroken);
    }
    return program;
}

void send(PtyProgram& program, std::string_view keys) {
    if (write(program.master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        std::perror("kestrom-bench: writing keys");
        std::exit(benchBroken);
    }
}

bool pump(PtyProgram& program, BenchClock::duration timeout) {
    if (program.ended) return false;
    pollfd watched{program.master, POLLIN, 0};
    // Rounded up, so a remainder of 0.4 ms waits 1 ms instead of making the callers' loops spin on
    // 0. The floor of 0 matters because poll takes a negative timeout as no limit.
    auto wait = std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(timeout).count());
    // True means only that the terminal has not been seen to close: a timeout ends here too, so
    // callers that need new output compare the number of chunks.
    if (poll(&watched, 1, static_cast<int>(wait)) <= 0) return true;
    char buffer[65536];
    ssize_t length = read(program.master, buffer, sizeof buffer);
    // Taken before the bytes are stored and drawn, so the model's own work does not count in the
    // timings.
    auto time = BenchClock::now();
    if (length <= 0) {  // EIO: the last descriptor of the terminal's other side was closed
        program.ended = true;
        return false;
    }
    program.output.append(buffer, static_cast<std::size_t>(length));
    program.chunks.push_back({time, program.output.size()});
    feedScreen(program.screen, std::string_view(buffer, static_cast<std::size_t>(length)));
    return true;
}

BenchClock::time_point readUntil(PtyProgram& program, const std::function<bool(const ScreenModel&)>& check,
                                 const char* description, BenchClock::duration limit) {
    auto deadline = BenchClock::now() + limit;
    std::size_t seen = program.chunks.size();
    while (BenchClock::now() < deadline) {
        if (!pump(program, std::min<BenchClock::duration>(deadline - BenchClock::now(), 100ms))) break;
        // The check runs only after a new read. A screen that matched before the call does not end
        // the wait, and a check that is always true yields the time of the next read.
        if (program.chunks.size() != seen && check(program.screen)) return program.chunks.back().time;
        seen = program.chunks.size();
    }
    std::fprintf(stderr, "kestrom-bench: %s did not happen%s\n", description,
                 program.ended ? " (the program ended)" : "");
    // Failure never returns, so callers can use the time without testing it.
    std::exit(benchBroken);
}

void settle(PtyProgram& program, BenchClock::duration gap, BenchClock::duration limit) {
    auto since = BenchClock::now();
    auto deadline = since + limit;
    while (!program.ended) {
        // The quiet gap counts from the call or the last read, whichever is later, so silence
        // before the call does not count. With a gap of 30 ms and one read 5 ms into the call, it
        // returns about 35 ms after the call.
        auto last = program.chunks.empty() ? since : std::max(since, program.chunks.back().time);
        auto quietUntil = std::min(last + gap, deadline);
        if (BenchClock::now() >= quietUntil) return;
        pump(program, quietUntil - BenchClock::now());
    }
}

int readToEnd(PtyProgram& program, BenchClock::duration limit) {
    auto deadline = BenchClock::now() + limit;
    while (BenchClock::now() < deadline && pump(program, deadline - BenchClock::now())) {
    }
    if (!program.ended) {
        std::fprintf(stderr, "kestrom-bench: the program did not end\n");
        std::exit(benchBroken);
    }
    int status = 0;
    // The terminal can close before the process has exited, so this blocks until the status is
    // there.
    waitpid(program.pid, &status, 0);
    close(program.master);
    return status;
}

namespace {

// Works field by field: a counter added to ThreadCounters needs a line here and in +=, or
// tallied's totals leave it out.
ThreadCounters operator-(ThreadCounters a, const ThreadCounters& b) {
    a.cpuMs -= b.cpuMs;
    a.audioCpuMs -= b.audioCpuMs;
    a.wakeUps -= b.wakeUps;
    a.audioWakeUps -= b.audioWakeUps;
    a.switches -= b.switches;
    return a;
}

ThreadCounters& operator+=(ThreadCounters& a, const ThreadCounters& b) {
    a.cpuMs += b.cpuMs;
    a.audioCpuMs += b.audioCpuMs;
    a.wakeUps += b.wakeUps;
    a.audioWakeUps += b.audioWakeUps;
    a.switches += b.switches;
    return a;
}

// One thread's counters so far, from the scheduler's run time (the user + system total that
// /proc/PID/stat gives, but in ns rather than 10 ms ticks) and its context switches; false when
// the thread ended while it was read.
bool readThread(const std::filesystem::path& task, ThreadCounters& counters) {
    std::ifstream schedstat(task / "schedstat"), status(task / "status"), comm(task / "comm");
    double runNs = 0;
    if (!(schedstat >> runNs)) return false;
    // Minus one marks a line not found, which is how a status file cut short by the thread's end
    // is told from a true count of 0.
    double voluntary = -1, involuntary = -1;
    for (std::string line; std::getline(status, line);) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string_view key = std::string_view(line).substr(0, colon);
        if (key == "voluntary_ctxt_switches") voluntary = std::stod(line.substr(colon + 1));
        if (key == "nonvoluntary_ctxt_switches") involuntary = std::stod(line.substr(colon + 1));
    }
    std::string name;
    if (voluntary < 0 || involuntary < 0 || !std::getline(comm, name)) return false;
    bool audio = name.starts_with("SDLAudio");
    // Filled by position, so this must follow the order of the fields in ThreadCounters. A run
    // time of 2500000 ns becomes 2.5 ms, repeated in the audio field only for an audio thread.
    counters = {runNs / 1e6, audio ? runNs / 1e6 : 0, voluntary, audio ? voluntary : 0, voluntary + involuntary};
    return true;
}

// Reads every live thread; those not seen before count from zero unless this is the first reading.
void readThreads(ThreadTally& tally, bool first) {
    std::error_code gone;  // the process may end while it is looked at
    int read = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(tally.pid) + "/task", gone)) {
        ThreadCounters counters;
        if (!readThread(task.path(), counters)) continue;
        ++read;
        pid_t id = static_cast<pid_t>(std::stol(task.path().filename().string()));
        // Inserts a zeroed span only for a new id. A thread first seen at 3 ms and last at 8 ms
        // adds 5 ms if it was there at the first reading, 8 ms if it appeared later. One that has
        // ended is no longer visited and keeps its last reading.
        auto [span, born] = tally.threads.try_emplace(id);
        if (born && first) span->second.first = counters;
        span->second.last = counters;
    }
    if (read == 0) {
        std::fprintf(stderr, "kestrom-bench: no thread of process %d could be read\n", static_cast<int>(tally.pid));
        std::exit(benchBroken);
    }
}

}  // namespace

ThreadTally startTally(pid_t pid) {
    ThreadTally tally;
    tally.pid = pid;
    readThreads(tally, true);
    return tally;
}

void sampleTally(ThreadTally& tally) { readThreads(tally, false); }

ThreadCounters tallied(ThreadTally& tally) {
    sampleTally(tally);
    ThreadCounters total;
    // Runs over the map rather than the live threads, so ended ones still count.
    for (const auto& [id, span] : tally.threads) total += span.last - span.first;
    return total;
}

void pumpFor(PtyProgram& program, BenchClock::duration length, ThreadTally* tally) {
    auto end = BenchClock::now() + length;
    for (auto now = BenchClock::now(); now < end; now = BenchClock::now()) {
        // The 100 ms cap keeps the samples coming while the program is silent; each read brings
        // one as well. It returns early once the terminal closes.
        if (!pump(program, std::min<BenchClock::duration>(end - now, 100ms))) return;
        if (tally != nullptr) sampleTally(*tally);
    }
}

double peakResidentMiB(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // Skips the six characters of "VmHWM:"; the kernel gives the value in KiB, so 20480
            // becomes 20 MiB.
            std::istringstream fields(line.substr(6));
            double kib = 0;
            fields >> kib;
            return kib / 1024;
        }
    }
    std::fprintf(stderr, "kestrom-bench: no VmHWM for process %d\n", static_cast<int>(pid));
    std::exit(benchBroken);
}

int threadsNamed(pid_t pid, std::string_view prefix) {
    int threads = 0;
    std::error_code gone;  // a thread may end while it is looked at
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", gone)) {
        std::ifstream file(task.path() / "comm");
        std::string name;
        // A thread that ended meanwhile has no name to read and is left out; a process that is
        // gone gives 0 instead of ending the bench as readThreads does.
        if (std::getline(file, name) && name.starts_with(prefix)) ++threads;
    }
    return threads;
}
