// SPDX-License-Identifier: GPL-2.0-or-later
// Plays kestrom as a player would, in an 80 x 25 pseudo-terminal, and measures what the player
// feels: start-up to the complete cabinet, processor use while idling at the stake prompt (both
// also with SDL's dummy audio driver standing in for a sound card), key echo, the spin, the bytes
// and processor time of a round, peak memory over a game of ten rounds; the sound device's own
// figures (bench/sound_bench.h); through kestrom_siren_bench, the double siren on the terminal
// host's clock; and how late this machine wakes a sleeper, the noise under all of it. Every
// measurement is repeated; one Markdown table of median, spread, bound and verdict goes to
// standard output, progress to standard error. --sound-only measures the sound device's figures
// alone. Exit code 1 when a figure misses its bound, 3 when the bench could not measure.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/figures.h"
#include "bench/game_screens.h"
#include "bench/pty_program.h"
#include "bench/sound_bench.h"

namespace {

constexpr int games = 5;
constexpr int idleGames = 3;         // of those, idling 10 s each
constexpr int soundDeviceGames = 3;  // start-up and 10 s idle each, with an audio device open
constexpr auto idleLength = 10s;
constexpr int roundsPerGame = 10;
constexpr int echoKeysPerGame = 10;  // besides the stake digit of every round
constexpr int sirenRuns = 5;

struct Figures {
    Figure startUp =
        bounded("start-up", "exec to the complete cabinet on the terminal", "ms", 1, "under 100 ms", 0, 100);
    Figure startUpWithSound =
        bounded("start-up with a sound device", "the same, SDL's dummy audio driver standing in for a sound card", "ms",
                1, "under 100 ms", 0, 100);
    Figure idleCpu = bounded("idle CPU", "user + system time while waiting at the stake prompt for 10 s", "% of a core",
                             3, "under 0.5 %", 0, 0.5);
    Figure idleCpuWithSound =
        bounded("idle CPU with a sound device",
                "the same, SDL's dummy audio driver standing in for a sound card; its audio thread wakes 100 times a "
                "second until the device closes, 2 s after the last key",
                "% of a core", 3, "under 1.5 % (0.5 % for the game, 1 % for its audio thread)", 0, 1.5);
    Figure keyEcho = bounded("key echo", "a digit typed at the stake prompt to its glyph on the terminal", "ms", 2,
                             "under 5 ms", 0, 5);
    Figure spin =
        bounded("spin length", "Enter to the first frame after the last reel's last step (the result announcement)",
                "ms", 1, "3150 ms ± 15 ms", 3135, 3165);
    Figure siren =
        bounded("siren length", "playEffect(3) on the terminal host's clock: first tone change to speaker off", "ms", 2,
                "800 ms ± 5 ms", 795, 805);
    Figure bytesPerSpin = bounded("bytes per spin", "bytes the terminal receives from Enter to the result announcement",
                                  "B", 0, "under 4 KiB", 0, 4096);
    Figure peakMemory = bounded("peak memory", "maximum resident size (VmHWM) over a game of ten rounds", "MiB", 2,
                                "under 20 MiB", 0, 20);
    Figure cpuPerSpin = bounded("CPU per spin", "user + system time of one whole round, Enter to the next stake prompt",
                                "ms", 2, "under 50 ms", 0, 50);
    Figure sweep = nominal("result sweep", "the announcement to the next stake prompt (rounds without three of a kind)",
                           "ms", 1, "nominal 210 ms");
    Figure spinWithSiren = nominal("spin with three of a kind", "Enter to the announcement, the siren in between", "ms",
                                   1, "nominal 3950 ms");
    Figure gameOver =
        nominal("game-over pause", "the game-over frame to the terminal closed", "ms", 1, "nominal 4000 ms");
    Figure machineSleep = nominal("1 ms sleep of this machine",
                                  "poll() for 1 ms in the bench itself: the scheduler's jitter under all timings", "ms",
                                  3, "nominal 1 ms");
    Figure sirenStep = nominal("siren's longest step", "the longest wall time between two tone changes of the siren",
                               "ms", 3, "nominal 1 ms");
};

// How a game is played: the audio it finds, where its start-up and idling figures go, and
// whether it plays the rounds (key echo, ten rounds, peak memory and the game-over pause).
struct GamePlan {
    const char* audioDriver;  // SDL_AUDIODRIVER for the game; nullptr: the machine's own audio
    Figure* startUp;
    Figure* idleCpu;  // nullptr: no idling
    bool playsRounds;
};

// Types a digit at the empty stake field; the time until the terminal shows it.
double echoDigit(PtyProgram& game, char digit) {
    auto sent = BenchClock::now();
    send(game, std::string(1, digit));
    auto shown = readUntil(
        game, [&](const ScreenModel& screen) { return stakeDigitIs(screen, static_cast<char32_t>(digit)); },
        "the echo of a digit");
    return ms(shown - sent);
}

// One round with a stake of 1, from the empty stake prompt to the next one.
void playRound(PtyProgram& game, Figures& figures) {
    figures.keyEcho.samples.push_back(echoDigit(game, '1'));
    settle(game, 30ms);

    ThreadTally tally = startTally(game.pid);  // the round sounds throughout: no thread ends within it
    std::size_t mark = game.output.size();
    RoundTimes round = finishRound(game);
    double bytes = static_cast<double>(game.output.size() - mark);
    settle(game, 20ms);
    double cpu = tallied(tally).cpuMs;

    (round.threeOfAKind ? figures.spinWithSiren : figures.spin).samples.push_back(ms(round.announced - round.entered));
    if (!round.threeOfAKind) figures.sweep.samples.push_back(ms(round.nextPrompt - round.announced));
    figures.bytesPerSpin.samples.push_back(bytes);
    figures.cpuPerSpin.samples.push_back(cpu);
}

// One game: start-up, name, key echo, idling, ten rounds, as the plan says; then a stake above
// the purse ends it. False when it did not end with exit code 1 and the terminal given back.
bool playGame(const std::string& kestrom, const GamePlan& plan, Figures& figures) {
    std::string directory = playingDirectory();
    std::vector<EnvironmentSetting> environment;
    if (plan.audioDriver != nullptr) environment.push_back({"SDL_AUDIODRIVER", plan.audioDriver});
    PtyProgram game = startGame(kestrom, directory, environment);
    plan.startUp->samples.push_back(ms(firstShown(game) - game.launched));

    enterName(game);
    settle(game, 300ms);

    for (int key = 0; plan.playsRounds && key < echoKeysPerGame; ++key) {
        char digit = static_cast<char>('0' + (key + 2) % 10);
        figures.keyEcho.samples.push_back(echoDigit(game, digit));
        send(game, "\x7f");
        readUntil(
            game, [](const ScreenModel& screen) { return stakeDigitIs(screen, U' '); }, "the erased digit");
        settle(game, 30ms);
    }

    if (plan.idleCpu != nullptr) {
        settle(game, 300ms);
        ThreadTally tally = startTally(game.pid);
        auto start = BenchClock::now();
        pumpFor(game, idleLength, &tally);
        double cpu = tallied(tally).cpuMs;
        plan.idleCpu->samples.push_back(100 * cpu / ms(BenchClock::now() - start));
    }

    for (int round = 0; plan.playsRounds && round < roundsPerGame; ++round) playRound(game, figures);

    std::size_t mark = game.output.size();
    send(game, "999999\r");
    auto messageFrame = readUntil(
        game, [](const ScreenModel&) { return true; }, "the game-over frame");
    readUntil(
        game, [](const ScreenModel& screen) { return contains(rowText(screen, 17), "сожалению"); },
        "the game-over message");
    if (plan.playsRounds) figures.peakMemory.samples.push_back(peakResidentMiB(game.pid));
    int status = readToEnd(game);
    if (plan.playsRounds) figures.gameOver.samples.push_back(ms(game.chunks.back().time - messageFrame));
    std::filesystem::remove_all(directory);

    bool restored = game.output.find("\033[?1049l", mark) != std::string::npos;
    bool exitedWithOne = WIFEXITED(status) && WEXITSTATUS(status) == 1;
    if (!restored || !exitedWithOne) {
        std::fprintf(stderr, "kestrom-bench: the game ended with status %d, terminal %s\n", status,
                     restored ? "given back" : "NOT given back");
    }
    if (game.screen.unknownSequences > 0) {
        std::fprintf(stderr,
                     "kestrom-bench: %d escape sequences not understood (first: %s); screen figures may be off\n",
                     game.screen.unknownSequences, game.screen.firstUnknown.c_str() + 1);
    }
    return restored && exitedWithOne;
}

// The siren program reports each run, after giving the terminal back, as a line
// "siren-run WALL-MS TONE-CHANGES LONGEST-STEP-MS".
void measureSiren(const std::string& sirenBench, Figures& figures) {
    PtyProgram siren = startInPty(sirenBench, {std::to_string(sirenRuns)}, "/", {});
    int status = readToEnd(siren);
    std::size_t at = 0;
    while ((at = siren.output.find("siren-run ", at)) != std::string::npos) {
        double wall = 0, longest = 0;
        int changes = 0;
        if (std::sscanf(siren.output.c_str() + at, "siren-run %lf %d %lf", &wall, &changes, &longest) == 3) {
            figures.siren.samples.push_back(wall);
            figures.sirenStep.samples.push_back(longest);
            if (changes != 801) std::fprintf(stderr, "kestrom-bench: a siren made %d tone changes, not 801\n", changes);
        }
        ++at;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "kestrom-bench: the siren bench ended with status %d\n", status);
    }
}

// How late the machine wakes a thread that sleeps 1 ms: the noise under every timing above.
void measureMachineSleep(Figures& figures) {
    for (int i = 0; i < 1000; ++i) {
        auto start = BenchClock::now();
        poll(nullptr, 0, 1);
        figures.machineSleep.samples.push_back(ms(BenchClock::now() - start));
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool soundOnly = argc == 4 && std::string_view(argv[3]) == "--sound-only";
    if (argc != 3 && !soundOnly) {
        std::fprintf(stderr, "usage: kestrom_pty_bench PATH-TO-KESTROM PATH-TO-KESTROM_SIREN_BENCH [--sound-only]\n");
        return 2;
    }
    Figures figures;
    std::vector<GamePlan> plans;
    for (int game = 0; game < games && !soundOnly; ++game) {
        plans.push_back({nullptr, &figures.startUp, game < idleGames ? &figures.idleCpu : nullptr, true});
    }
    for (int game = 0; game < soundDeviceGames && !soundOnly; ++game) {
        plans.push_back({"dummy", &figures.startUpWithSound, &figures.idleCpuWithSound, false});
    }
    bool allEnded = true;
    for (std::size_t game = 0; game < plans.size(); ++game) {
        std::fprintf(stderr, "game %zu of %zu...\n", game + 1, plans.size());
        allEnded = playGame(argv[1], plans[game], figures) && allEnded;
    }
    if (!soundOnly) {
        std::fprintf(stderr, "siren...\n");
        measureSiren(argv[2], figures);
        measureMachineSleep(figures);
    }
    SoundFigures sound;
    measureIdleAfterAWin(argv[1], sound);
    measureStartUpAgainstNone(argv[1], sound);
    measureFirstClickAfterSilence(argv[1], sound);

    std::vector<Figure> table{
        figures.startUp,         figures.startUpWithSound, sound.startUpAgainstNone,
        figures.idleCpu,         figures.idleCpuWithSound, sound.idleCpuAfterWin,
        sound.wakeUpsAfterWin,   figures.keyEcho,          figures.spin,
        sound.firstClickAfterSilence, figures.siren,       figures.bytesPerSpin,
        figures.peakMemory,      figures.cpuPerSpin,       figures.sweep,
        figures.spinWithSiren,   figures.gameOver,         figures.sirenStep,
        figures.machineSleep,
    };
    if (soundOnly) table = {sound.startUpAgainstNone, sound.idleCpuAfterWin, sound.wakeUpsAfterWin, sound.firstClickAfterSilence};
    printTable(stdout, table);
    if (!soundOnly) std::printf("\nEvery game ended with exit code 1 and the terminal given back: %s\n", allEnded ? "yes" : "NO");
    bool anyFailed = !allEnded;
    for (const Figure& figure : table) anyFailed = anyFailed || failed(figure);
    return anyFailed ? 1 : 0;
}
