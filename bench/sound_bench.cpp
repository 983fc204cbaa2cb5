// SPDX-License-Identifier: GPL-2.0-or-later
#include "bench/sound_bench.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/game_screens.h"
#include "bench/pty_program.h"

namespace {

// Measures what sound costs the terminal game by playing it in a pseudo-terminal, with SDL's audio
// driver and, where the outcome of a round matters, the game's seed set through the environment.
// The three measure functions share one course: start a game in a playing directory, bring it to
// the state of interest, end it with SIGTERM and delete the directory. Results go as samples into
// the caller's SoundFigures, doubts to standard error. The disk driver's recording has to be read
// between the game's end and the deletion.
constexpr int idleRuns = 3;
constexpr int startUpPairs = 20;
constexpr int firstClickRuns = 3;
constexpr auto idleLength = 10s;
constexpr int samplesPerMs = 48;  // the rate the game asks for and the disk driver grants
constexpr const char* winningSeed = "1";       // the first round, with any stake, is won
constexpr const char* losingSeed = "43200000";  // the first round, with any stake, is lost: 30 clicks and a sweep

// Ends the game as SIGTERM does (the terminal given back, the sound closed); false when it did not.
bool endGame(PtyProgram& game) {
    kill(game.pid, SIGTERM);
    int status = readToEnd(game);
    // The game must catch the signal and exit by itself with 128 + 15 = 143; dying of the signal
    // makes WIFEXITED false.
    bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM;
    if (!ended) std::fprintf(stderr, "kestrom-bench: a sound game ended with status %d\n", status);
    return ended;
}

// Reads on until SDL's audio thread is gone: the device has closed in the silence.
void awaitDeviceClosed(PtyProgram& game) {
    // Gives up after 10 s and ends the whole bench, since idle figures taken with the device open
    // would measure something else.
    auto deadline = BenchClock::now() + 10s;
    while (threadsNamed(game.pid, "SDLAudio") > 0) {
        if (BenchClock::now() >= deadline) {
            std::fprintf(stderr, "kestrom-bench: the sound device stayed open in the silence\n");
            std::exit(benchBroken);
        }
        pump(game, 50ms);
    }
}

// One round with a stake of 1, from the empty stake prompt to the next one.
void playOneRound(PtyProgram& game) {
    send(game, "1");
    // finishRound starts only once the stake is on the screen.
    readUntil(
        game, [](const ScreenModel& screen) { return stakeDigitIs(screen, U'1'); }, "the echo of the stake");
    finishRound(game);
}

struct Sound {
    std::size_t first, end;  // its first non-zero sample, one past its last
};

// The sounds of a recording: runs of non-zero samples at least 1 ms apart.
std::vector<Sound> soundsIn(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<Sound> sounds;
    for (std::size_t i = 0; i < bytes.size() / sizeof(float); ++i) {
        float sample;
        std::memcpy(&sample, bytes.data() + i * sizeof(float), sizeof sample);
        if (sample == 0) continue;
        // Short stretches of zeros don't split a sound: after an end of 1000, a sample at 1047
        // extends it and one at 1048 starts the next.
        if (sounds.empty() || i - sounds.back().end >= static_cast<std::size_t>(samplesPerMs)) {
            sounds.push_back({i, i + 1});
        } else {
            sounds.back().end = i + 1;
        }
    }
    return sounds;
}

}  // namespace

void measureIdleAfterAWin(const std::string& kestrom, SoundFigures& figures) {
    for (int run = 0; run < idleRuns; ++run) {
        std::fprintf(stderr, "idle after a won round with a sound device, %d of %d...\n", run + 1, idleRuns);
        std::string directory = playingDirectory();
        PtyProgram game = startGame(kestrom, directory, {{"SDL_AUDIODRIVER", "dummy"}, {"KESTROM_SEED", winningSeed}});
        enterName(game);
        playOneRound(game);
        awaitDeviceClosed(game);
        // The tally starts after the device has closed, so the audio thread's work stays out of
        // the figures.
        ThreadTally tally = startTally(game.pid);
        std::size_t mark = game.output.size();
        auto start = BenchClock::now();
        pumpFor(game, idleLength, &tally);
        ThreadCounters idle = tallied(tally);
        double elapsed = ms(BenchClock::now() - start);
        // Both times are in milliseconds: 12 ms of processor time in 10000 ms are 0.12 % of a
        // core.
        figures.idleCpuAfterWin.samples.push_back(100 * idle.cpuMs / elapsed);
        figures.wakeUpsAfterWin.samples.push_back(1000.0 * idle.switches / elapsed);
        if (game.output.size() == mark) std::fprintf(stderr, "kestrom-bench: nothing blinked: was the round won?\n");
        endGame(game);
        std::filesystem::remove_all(directory);
    }
}

void measureStartUpAgainstNone(const std::string& kestrom, SoundFigures& figures) {
    std::fprintf(stderr, "start-up with a sound device against none, %d pairs...\n", startUpPairs);
    for (int pair = 0; pair < startUpPairs; ++pair) {
        double withDevice = 0, withNone = 0;
        for (int turn = 0; turn < 2; ++turn) {
            // Pair 0 starts with the device, pair 1 without, so a gain from running second, such
            // as warm file caches, falls on both sides alike.
            bool device = (pair + turn) % 2 == 0;  // each comes first in half the pairs
            std::string directory = playingDirectory();
            PtyProgram game = startGame(kestrom, directory, {{"SDL_AUDIODRIVER", device ? "dummy" : "none"}});
            (device ? withDevice : withNone) = ms(firstShown(game) - game.launched);
            endGame(game);
            std::filesystem::remove_all(directory);
        }
        figures.startUpAgainstNone.samples.push_back(withDevice - withNone);
    }
}

void measureFirstClickAfterSilence(const std::string& kestrom, SoundFigures& figures) {
    for (int run = 0; run < firstClickRuns; ++run) {
        std::fprintf(stderr, "the first click after 10 s of silence, %d of %d...\n", run + 1, firstClickRuns);
        std::string directory = playingDirectory();
        PtyProgram game = startGame(kestrom, directory,
                                    {{"SDL_AUDIODRIVER", "disk"},
                                     {"SDL_DISKAUDIOFILE", "speaker.raw"},
                                     {"KESTROM_SPEAKER_FILTER", "off"},
                                     {"KESTROM_SEED", losingSeed}});
        enterName(game);
        pumpFor(game, idleLength);
        if (threadsNamed(game.pid, "SDLAudio") > 0) std::fprintf(stderr, "kestrom-bench: the device is open after 10 s of silence\n");
        playOneRound(game);
        settle(game, 300ms);
        endGame(game);
        std::vector<Sound> sounds = soundsIn(directory + "/speaker.raw");
        std::filesystem::remove_all(directory);
        // sounds[1] is needed below; a run with fewer than three sounds adds no sample.
        if (sounds.size() < 3) {
            std::fprintf(stderr, "kestrom-bench: the recording holds %zu sounds, not a spin's\n", sounds.size());
            continue;
        }
        constexpr long clickLength = 5 * samplesPerMs, clickDistance = 105 * samplesPerMs;
        // Signed, because the click may come early. With the second click at sample 100000 the
        // first was due at 100000 - 5040 = 94960, so a start at 94970 gives 10.
        long late = static_cast<long>(sounds[0].first) - (static_cast<long>(sounds[1].first) - clickDistance);
        // 30 clicks and the sweep make 31. With one missing, sounds[0] may really be the second
        // click, which would look punctual against the third, so the run is set to 240, a whole
        // click.
        if (sounds.size() < 31) {
            std::fprintf(stderr, "kestrom-bench: %zu of the spin's 30 clicks were recorded\n", sounds.size() - 1);
            late = clickLength;
        }
        figures.firstClickAfterSilence.samples.push_back(static_cast<double>(late));
    }
}
