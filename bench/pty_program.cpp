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

double ms(BenchClock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

PtyProgram startInPty(const std::string& binary, const std::vector<std::string>& arguments,
                      const std::string& directory, const std::vector<EnvironmentSetting>& environment) {
    PtyProgram program;
    clearScreenModel(program.screen);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    winsize size{};
    size.ws_row = screenRows;
    size.ws_col = screenColumns;
    program.launched = BenchClock::now();
    program.pid = forkpty(&program.master, nullptr, nullptr, &size);
    if (program.pid == 0) {
        if (chdir(directory.c_str()) != 0) _exit(126);
        setenv("LANG", "C.UTF-8", 1);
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
    auto wait = std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(timeout).count());
    if (poll(&watched, 1, static_cast<int>(wait)) <= 0) return true;
    char buffer[65536];
    ssize_t length = read(program.master, buffer, sizeof buffer);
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
        if (program.chunks.size() != seen && check(program.screen)) return program.chunks.back().time;
        seen = program.chunks.size();
    }
    std::fprintf(stderr, "kestrom-bench: %s did not happen%s\n", description,
                 program.ended ? " (the program ended)" : "");
    std::exit(benchBroken);
}

void settle(PtyProgram& program, BenchClock::duration gap, BenchClock::duration limit) {
    auto since = BenchClock::now();
    auto deadline = since + limit;
    while (!program.ended) {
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
    waitpid(program.pid, &status, 0);
    close(program.master);
    return status;
}

double cpuTimeMs(pid_t pid) {
    // The scheduler's run time of each thread: the same user + system total that /proc/PID/stat
    // gives, but in ns rather than 10 ms ticks.
    double total = 0;
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream file(task.path() / "schedstat");
        double runNs = 0;
        if (file >> runNs) {
            total += runNs;
            ++threads;
        }
    }
    if (threads == 0) {
        std::fprintf(stderr, "kestrom-bench: no schedstat for process %d\n", static_cast<int>(pid));
        std::exit(benchBroken);
    }
    return total / 1e6;
}

namespace {

double statusField(const std::filesystem::path& status, const std::string& field) {
    std::ifstream file(status);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size()));
    }
    return 0;
}

}  // namespace

ThreadCounters threadCounters(pid_t pid) {
    ThreadCounters counters;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream schedstat(task.path() / "schedstat"), comm(task.path() / "comm");
        double runNs = 0;
        std::string name;
        if (!(schedstat >> runNs)) continue;  // ended meanwhile
        std::getline(comm, name);
        double wakeUps = statusField(task.path() / "status", "voluntary_ctxt_switches:");
        counters.cpuMs += runNs / 1e6;
        counters.wakeUps += wakeUps;
        if (name.rfind("SDLAudio", 0) == 0) {
            counters.audioCpuMs += runNs / 1e6;
            counters.audioWakeUps += wakeUps;
        }
    }
    return counters;
}

double peakResidentMiB(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            double kib = 0;
            fields >> kib;
            return kib / 1024;
        }
    }
    std::fprintf(stderr, "kestrom-bench: no VmHWM for process %d\n", static_cast<int>(pid));
    std::exit(benchBroken);
}

long contextSwitches(pid_t pid) {
    long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream file(task.path() / "status");
        for (std::string line; std::getline(file, line);) {
            std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string_view key = std::string_view(line).substr(0, colon);
            if (key == "voluntary_ctxt_switches" || key == "nonvoluntary_ctxt_switches") total += std::stol(line.substr(colon + 1));
        }
    }
    return total;
}

int threadsNamed(pid_t pid, std::string_view prefix) {
    int threads = 0;
    std::error_code gone;  // a thread may end while it is looked at
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", gone)) {
        std::ifstream file(task.path() / "comm");
        std::string name;
        if (std::getline(file, name) && name.starts_with(prefix)) ++threads;
    }
    return threads;
}
