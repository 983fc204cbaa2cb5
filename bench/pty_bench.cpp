// Runs the real kestrom in an 80 x 25 pseudo-terminal and measures what a player feels: start-up
// to the first complete frame, processor use while idle at the bet line, key-to-echo latency,
// bytes written per spin, and the spin, result sweep and game-over pause against their nominal
// lengths. Frames are told apart by the pauses between the game's bursts of output.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Chunk {
    Clock::time_point time;
    std::size_t end;  // offset in the output just after this chunk
};

struct Burst {
    Clock::time_point start, end;
    std::size_t from, to;  // its bytes in the output
};

struct Game {
    int master = -1;
    pid_t pid = -1;
    std::string output;
    std::vector<Chunk> chunks;
    bool ended = false;
};

double ms(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Reads what the game writes for up to the timeout; false once the game closed the terminal.
bool pump(Game& game, Clock::duration timeout) {
    pollfd watched{game.master, POLLIN, 0};
    int wait = static_cast<int>(std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count()));
    if (poll(&watched, 1, wait) <= 0) return !game.ended;
    char buffer[65536];
    ssize_t length = read(game.master, buffer, sizeof buffer);
    if (length <= 0) {
        game.ended = true;
        return false;
    }
    game.output.append(buffer, static_cast<std::size_t>(length));
    game.chunks.push_back({Clock::now(), game.output.size()});
    return true;
}

// Reads until the game has been quiet for the gap, counted from now at the earliest (or the
// limit passes).
void settle(Game& game, Clock::duration gap, Clock::duration limit = 30s) {
    auto since = Clock::now();
    auto deadline = since + limit;
    while (Clock::now() < deadline && !game.ended) {
        auto last = game.chunks.empty() ? since : std::max(since, game.chunks.back().time);
        auto quietUntil = last + gap;
        if (Clock::now() >= quietUntil) return;
        pump(game, quietUntil - Clock::now());
    }
}

// Reads until the text appears after the mark; the time of the chunk that completed it.
Clock::time_point waitForText(Game& game, std::size_t mark, std::string_view text, Clock::duration limit = 10s) {
    auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        std::size_t found = game.output.find(text, mark);
        if (found != std::string::npos) {
            for (const Chunk& chunk : game.chunks) {
                if (chunk.end >= found + text.size()) return chunk.time;
            }
        }
        if (!pump(game, 50ms)) break;
    }
    std::fprintf(stderr, "kestrom-bench: \"%.*s\" did not appear\n", static_cast<int>(text.size()), text.data());
    std::exit(1);
}

// The bursts of output after the mark, split where the game was quiet for the gap.
std::vector<Burst> burstsAfter(const Game& game, std::size_t mark, Clock::duration gap = 15ms) {
    std::vector<Burst> bursts;
    std::size_t previousEnd = 0;
    for (const Chunk& chunk : game.chunks) {
        std::size_t begin = previousEnd;
        previousEnd = chunk.end;
        if (chunk.end <= mark) continue;
        if (bursts.empty() || chunk.time - bursts.back().end > gap) {
            bursts.push_back({chunk.time, chunk.time, std::max(begin, mark), chunk.end});
        } else {
            bursts.back().end = chunk.time;
            bursts.back().to = chunk.end;
        }
    }
    return bursts;
}

bool writes(const Game& game, const Burst& burst, std::string_view text) {
    return std::string_view(game.output).substr(burst.from, burst.to - burst.from).find(text) != std::string_view::npos;
}

void send(Game& game, std::string_view keys) {
    [[maybe_unused]] ssize_t written = write(game.master, keys.data(), keys.size());
}

// Time the process has run on a processor, in nanoseconds.
double cpuNanoseconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    double running = 0;
    file >> running;
    return running;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Game start(const char* binary, const char* directory) {
    Game game;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    game.pid = forkpty(&game.master, nullptr, nullptr, &size);
    if (game.pid == 0) {
        if (chdir(directory) != 0) _exit(126);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        setenv("TERM", "xterm-256color", 1);
        execl(binary, binary, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (game.pid < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    return game;
}

void row(const char* measure, const std::string& value, const char* nominal) {
    std::printf("%-40s %16s   %s\n", measure, value.c_str(), nominal);
}

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrom-bench PATH-TO-KESTROM\n");
        return 2;
    }
    char directory[] = "/tmp/kestrom-bench-XXXXXX";
    if (mkdtemp(directory) == nullptr) return 1;

    auto launched = Clock::now();
    Game game = start(argv[1], directory);
    waitForText(game, 0, "Ardenvolke");
    waitForText(game, 0, "Ваше имя");
    settle(game, 15ms);
    double startup = ms(burstsAfter(game, 0).front().end - launched);

    send(game, "\r");
    std::size_t mark = game.output.size();
    waitForText(game, mark, "10000");
    settle(game, 300ms);

    std::vector<double> latencies;
    for (int i = 0; i < 20; ++i) {
        for (const char* key : {"5", "\x7f"}) {
            mark = game.output.size();
            auto sent = Clock::now();
            send(game, key);
            while (game.output.size() == mark && pump(game, 1s)) {
            }
            latencies.push_back(ms(game.chunks.back().time - sent));
            settle(game, 30ms);
        }
    }

    settle(game, 300ms);
    double cpuBefore = cpuNanoseconds(game.pid);
    auto idleStart = Clock::now();
    while (Clock::now() - idleStart < 10s) pump(game, 10s - (Clock::now() - idleStart));
    double idleCpu = 100.0 * (cpuNanoseconds(game.pid) - cpuBefore) / 1e6 / ms(Clock::now() - idleStart);

    // A round: the first frame takes the stake and draws the first symbols, one frame per draw
    // follows (none when a draw repeats the symbol shown), then the frame that writes a result
    // label announces, and the sweep runs until the next round rewrites the purse and stake lines
    // at column 43. Frames of the blinking legend line come in between.
    std::vector<double> spins, sweeps, bytes;
    int withoutSweep = 0;
    for (int spin = 0; spin < 5; ++spin) {
        mark = game.output.size();
        send(game, "1\r");
        auto sent = Clock::now();
        std::vector<Burst> bursts;
        std::size_t announced = 0, nextRound = 0;
        while (Clock::now() - sent < 15s && nextRound == 0) {
            pump(game, 50ms);
            bursts = burstsAfter(game, mark);
            for (announced = 1; announced < bursts.size(); ++announced) {
                if (writes(game, bursts[announced], "Победа") || writes(game, bursts[announced], "Пpоигpыш")) break;
            }
            if (announced >= bursts.size() || Clock::now() - bursts[announced].end < 700ms) continue;
            nextRound = announced + 1;
            while (nextRound < bursts.size() && !writes(game, bursts[nextRound], "43H")) ++nextRound;
        }
        if (announced == 0 || announced >= bursts.size()) {
            std::fprintf(stderr, "kestrom-bench: spin %d announced no result\n", spin + 1);
            continue;
        }
        spins.push_back(ms(bursts[announced].start - bursts[0].start));
        bool swept = nextRound < bursts.size() && bursts[nextRound].start - bursts[announced].start > 100ms;
        if (swept) {
            sweeps.push_back(ms(bursts[nextRound].start - bursts[announced].start));
        } else {
            ++withoutSweep;  // three of a kind: its siren before the announcement, no sweep after it
        }
        std::size_t roundEnd = nextRound < bursts.size() ? bursts[nextRound].to : bursts[announced].to;
        bytes.push_back(static_cast<double>(roundEnd - mark));
        settle(game, 300ms, 1s);
    }

    mark = game.output.size();
    send(game, "999999\r");
    waitForText(game, mark, "сожалению");  // may first show in the blink's hidden phase
    std::size_t closing = game.output.size();
    while (pump(game, 10s)) {
    }
    double gameOver = ms(Clock::now() - burstsAfter(game, mark).front().start);
    int status = 0;
    waitpid(game.pid, &status, 0);
    bool restored = game.output.find("\033[?1049l", closing) != std::string::npos;
    rmdir(directory);

    std::printf("%-40s %16s   %s\n", "measure", "value", "nominal");
    row("start-up to the first complete frame", format("%.1f ms", startup), "");
    row("idle processor use at the bet line", format("%.2f %%", idleCpu), "< 1 % (over 10 s)");
    row("key-to-echo latency, median", format("%.2f ms", median(latencies)), "");
    row("key-to-echo latency, worst of 40", format("%.2f ms", *std::max_element(latencies.begin(), latencies.end())), "");
    row("bytes written per spin (round), median", format("%.0f B", median(bytes)), "");
    row("spin, median", format("%.0f ms", median(spins)), "3150 ms (30 x 105 ms)");
    row("result sweep, median", format("%.0f ms", median(sweeps)), "210 ms (21 x 10 ms)");
    row("game-over pause", format("%.0f ms", gameOver), "4000 ms");
    row("exit code, terminal restored", format("%.0f", WIFEXITED(status) ? WEXITSTATUS(status) : -1) + (restored ? ", yes" : ", NO"), "1, yes");
    if (withoutSweep > 0) std::printf("(%d spin(s) with three of a kind: siren, no sweep)\n", withoutSweep);
    return 0;
}
