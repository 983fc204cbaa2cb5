// SPDX-License-Identifier: GPL-2.0-or-later
// What replays cost. In 80 x 25 pseudo-terminals, a game of kestrom played with --record beside
// one without: processor time per round and while idling at the stake prompt, the recording's
// against the plain game's. On the test host, in this process: a game of 100 rounds recorded,
// then played back as fast as it goes (--speed max), and its size. One Markdown table on standard
// output; exit code 1 when a figure misses its bound, 3 when the bench could not measure.
// Usage: kestrom_replay_bench PATH-TO-KESTROM
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/game_screens.h"
#include "bench/pty_program.h"
#include "hosts/headless/headless_host.h"
#include "platform/replay.h"
#include "shell/game.h"

namespace {

constexpr int pairs = 5;          // a game with --record beside one without, played at once
constexpr int pairsPlayingRounds = 3;
constexpr int roundsPerGame = 10;
constexpr auto idleLength = 10s;
constexpr int replayedRounds = 100;
constexpr int playbacks = 5;
// The quickest round a player can play: the spin and the result sweep, nominal.
constexpr double quickestRoundMs = 3150 + 210;

struct Pair {
    PtyProgram plain, recording;
    std::string plainDirectory = playingDirectory(), recordingDirectory = playingDirectory();
};

// The recording's cost against the plain game's, in per cent more: one sample a pair.
struct Costs {
    std::vector<double> perRound, idle;
};

double extraPerCent(double recording, double plain) { return 100 * (recording / plain - 1); }

// Both games idle at the stake prompt at once, so that the machine's load weighs on both alike.
void idleTogether(Pair& pair, Costs& costs) {
    ThreadTally plain = startTally(pair.plain.pid), recording = startTally(pair.recording.pid);
    pumpFor(pair.plain, idleLength, &plain);
    settle(pair.recording, 1ms);
    costs.idle.push_back(extraPerCent(tallied(recording).cpuMs, tallied(plain).cpuMs));
}

// A round of a stake of 1: its processor time in ms.
double roundCpu(PtyProgram& game) {
    send(game, "1");
    settle(game, 30ms);
    ThreadTally tally = startTally(game.pid);
    finishRound(game);
    settle(game, 20ms);
    return tallied(tally).cpuMs;
}

void playPair(const std::string& kestrom, bool playsRounds, Costs& costs) {
    Pair pair;
    pair.plain = startGame(kestrom, pair.plainDirectory, {});
    pair.recording = startGame(kestrom, pair.recordingDirectory, {}, {"--record", pair.recordingDirectory + "/bench.replay"});
    for (PtyProgram* game : {&pair.plain, &pair.recording}) {
        enterName(*game);
        settle(*game, 300ms);
    }
    idleTogether(pair, costs);
    std::vector<double> plain, recording;
    for (int round = 0; playsRounds && round < roundsPerGame; ++round) {  // in turn, each alone
        plain.push_back(roundCpu(pair.plain));
        recording.push_back(roundCpu(pair.recording));
    }
    if (playsRounds) costs.perRound.push_back(extraPerCent(median(recording), median(plain)));
    for (PtyProgram* game : {&pair.plain, &pair.recording}) {
        send(*game, "\x1b[21~1");  // F10, then "1": the game ends
        readToEnd(*game);
    }
    std::filesystem::remove_all(pair.plainDirectory);
    std::filesystem::remove_all(pair.recordingDirectory);
}

// A game of replayedRounds rounds on the test host, recorded into the file.
void recordLongGame(const std::string& path) {
    resetPlatform();
    setHostSeed(2027);
    for (char c : std::string("Bench")) scriptPress(typedKey(static_cast<char32_t>(c)));
    scriptPress(KeyEvent{PcKey::enter});
    for (int round = 0; round < replayedRounds; ++round) {
        scriptPress(typedKey(U'1'));
        scriptPress(KeyEvent{PcKey::enter});
    }
    std::string error;
    if (!startRecording(path, "bench", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(benchBroken);
    }
    runProgram(runGame);
    stopRecording();
}

// The replay played back as fast as it goes in a fresh process on the test host: its wall time in ms.
double playBackOnce(const std::string& path) {
    auto start = BenchClock::now();
    pid_t child = fork();
    if (child == 0) {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ReplayOrError read = readReplay(text);
        if (!read.replay) _exit(benchBroken);
        resetPlatform();
        startPlayback(*read.replay, replayAsFastAsPossible);
        int rounds = 0;
        static int* counted = &rounds;
        setRoundEndHook([](int round) { *counted = round; });
        runProgram(runGame);
        _exit(rounds == replayedRounds ? 0 : benchBroken);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the replay did not play its %d rounds\n", replayedRounds);
        std::exit(benchBroken);
    }
    return ms(BenchClock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrom_replay_bench PATH-TO-KESTROM\n");
        return 2;
    }
    Costs costs;
    for (int pair = 0; pair < pairs; ++pair) {
        std::fprintf(stderr, "a game with --record beside one without, %d of %d...\n", pair + 1, pairs);
        playPair(argv[1], pair < pairsPlayingRounds, costs);
    }
    Figure spinCost = bounded("recording: CPU per spin",
                              "user + system time of a round with --record against one without (medians of 10 rounds each, played in turn)",
                              "% more", 1, "within 5 %", -5, 5);
    spinCost.samples = costs.perRound;
    Figure idleCost = bounded("recording: idle CPU",
                              "user + system time at the stake prompt for 10 s with --record against without, both idling at once",
                              "% more", 1, "within 5 %", -5, 5);
    idleCost.samples = costs.idle;

    std::string replay = (std::filesystem::temp_directory_path() / ("kestrom-bench-" + std::to_string(getpid()) + ".replay")).string();
    recordLongGame(replay);
    Figure playback = bounded("replay at --speed max", "a replay of 100 rounds read and played back on the test host, in a fresh process",
                              "ms", 1, "under 2 s", 0, 2000);
    for (int run = 0; run < playbacks; ++run) playback.samples.push_back(playBackOnce(replay));
    double bytes = static_cast<double>(std::filesystem::file_size(replay));
    std::filesystem::remove(replay);
    Figure size = nominal("replay size", "the replay of that game of 100 rounds (a stake of 1 each)", "KB", 1, "-");
    size.samples = {bytes / 1000};
    Figure hour = bounded("replay of an hour", "the same at the quickest play (3.36 s a round: spin and sweep), an hour long",
                          "KB", 1, "under 100 KB", 0, 100);
    hour.samples = {bytes / replayedRounds * (3600 * 1000 / quickestRoundMs) / 1000};

    std::vector<Figure> table{spinCost, idleCost, playback, size, hour};
    printTable(stdout, table);
    bool anyFailed = false;
    for (const Figure& figure : table) anyFailed = anyFailed || failed(figure);
    return anyFailed ? 1 : 0;
}
