// SPDX-License-Identifier: GPL-2.0-or-later
// Plays kestrom-window on a virtual X display (Xvfb) as a player would and measures it: exec to
// the first complete frame of the cabinet (seen through the X server, pixel for pixel), processor
// use while idling at the stake prompt, audio thread included (SDL's dummy audio driver standing
// in for a sound card), processor time of a round, peak memory; then, at scales 2 and 3, the
// processor time and wake-ups while a legend entry blinks after a won round (from the first blink,
// then once the sound device has closed), and at scale 3 the
// processor time of a round. One Markdown table of median, spread, bound and verdict goes to
// standard output, progress to standard error.
// Usage: kestrom_window_bench [terminal's CPU per spin in ms]   Exit code 1 when a figure misses
// its bound, 3 when it could not measure. Given the terminal's figure, a round at any scale must
// cost at most twice as much.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "bench/figures.h"
#include "bench/pty_program.h"
#include "tests/window/vga_reference.h"

namespace {

constexpr int games = 3;
constexpr int roundsPerGame = 5;
constexpr auto idleLength = 10s;

// A round's processor time without SDL's audio thread, at that scale: what the game itself pays to
// draw, against the terminal's round (which runs without a sound device).
Figure gameCostPerSpin(int scale) {
    return nominal(("CPU per spin without audio at scale " + std::to_string(scale)).c_str(),
                   "user + system time of a whole round, SDL's audio thread left out", "ms", 2, "-");
}

struct Figures {
    Figure startUp = bounded("start-up", "exec to the first complete frame of the cabinet in the window", "ms", 1,
                             "under 300 ms", 0, 300);
    Figure idleCpu = bounded("idle CPU",
                             "user + system time of all threads at the stake prompt for 10 s, SDL's audio thread "
                             "included until the device closes, 2 s after the last key",
                             "% of a core", 3, "under 1 %", 0, 1);
    Figure cpuPerSpin = bounded("CPU per spin", "user + system time of one whole round, Enter to the next stake prompt",
                                "ms", 2, "under 100 ms", 0, 100);
    Figure peakMemory = bounded("peak memory", "maximum resident size (VmHWM) after the rounds", "MiB", 2,
                                "under 40 MiB", 0, 40);
    Figure gameCpuPerSpin = gameCostPerSpin(1);
};

// At the bet line after a won round, a legend entry blinking, for 10 s; then rounds.
struct BlinkFigures {
    Figure cpu, gameCpu, wakeUps, gameWakeUps, silentCpu, silentWakeUps, cpuPerSpin, gameCpuPerSpin;
    explicit BlinkFigures(int scale) : gameCpuPerSpin(gameCostPerSpin(scale)) {
        std::string at = " at scale " + std::to_string(scale);
        cpu = bounded(("blinking CPU" + at).c_str(),
                      "user + system time of all threads at the bet line after a won round (a legend entry blinks) for 10 s from the "
                      "first blink, SDL's audio thread included until the device closes, 2 s after the round's last sound",
                      "% of a core", 3, "under 0.5 %", 0, 0.5);
        gameCpu = bounded(("blinking CPU without audio" + at).c_str(), "the same, SDL's audio thread left out", "% of a core",
                          3, "under 0.5 %", 0, 0.5);
        wakeUps = nominal(("blinking wake-ups" + at).c_str(),
                          "voluntary context switches of all threads per second meanwhile, SDL's audio thread included "
                          "(100 a second while the device is open)",
                          "/s", 1, "-");
        gameWakeUps = bounded(("blinking wake-ups without audio" + at).c_str(),
                              "the same, SDL's audio thread left out (2 blink phases a second: 4.3 presents)", "/s", 1,
                              "at most 15/s", 0, 15);
        silentCpu = bounded(("blinking CPU after the device closed" + at).c_str(),
                            "user + system time of all threads for the next 10 s, the legend entry still blinking, the sound "
                            "device closed as in the terminal's row after a won round",
                            "% of a core", 3, "under 0.5 %", 0, 0.5);
        silentWakeUps = bounded(("blinking wake-ups after the device closed" + at).c_str(),
                                "voluntary context switches of all threads per second, the same 10 s (a blink phase every "
                                "230 ms: 4.3 presents a second)",
                                "/s", 1, "at most 5/s", 0, 5);
        cpuPerSpin = nominal(("CPU per spin" + at).c_str(), "user + system time of one whole round, Enter to the next stake prompt",
                             "ms", 2, "-");
    }
};

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "kestrom-window-bench: %s\n", what);
    std::exit(benchBroken);
}

void await(bool happened, const char* what) {
    if (!happened) broken(what);
}

// Waits for the length, sampling the tally every 100 ms.
void waitTallying(ThreadTally& tally, BenchClock::duration length) {
    auto end = BenchClock::now() + length;
    for (auto now = BenchClock::now(); now < end; now = BenchClock::now()) {
        std::this_thread::sleep_for(std::min<BenchClock::duration>(end - now, 100ms));
        sampleTally(tally);
    }
}

// What the game's threads cost over a span of that length, and the span's length in seconds.
std::pair<ThreadCounters, double> tallyFor(pid_t pid, BenchClock::duration length) {
    ThreadTally tally = startTally(pid);
    auto start = BenchClock::now();
    waitTallying(tally, length);
    return {tallied(tally), ms(BenchClock::now() - start) / 1000};
}

// A stake of 1 and Enter, to the next stake prompt: what the round cost.
template <typename Check>
ThreadCounters playRound(WindowGame& game, Check betLine) {
    ThreadTally tally = startTally(game.pid());
    auto betLineTallying = [&] {
        sampleTally(tally);
        return betLine();
    };
    game.type("1");
    game.keys({"Return"});
    await(eventually([&] { return !betLineTallying(); }), "the spin never started");
    await(eventually(betLineTallying), "the round never ended");
    return tallied(tally);
}

// Rounds, each one's cost a sample of the two figures.
template <typename Check>
void playRounds(WindowGame& game, Check betLine, Figure& cpuPerSpin, Figure& gameCpuPerSpin) {
    for (int round = 0; round < roundsPerGame; ++round) {
        ThreadCounters cost = playRound(game, betLine);
        cpuPerSpin.samples.push_back(cost.cpuMs);
        gameCpuPerSpin.samples.push_back(cost.cpuMs - cost.audioCpuMs);
    }
}

void endGame(WindowGame& game) {
    game.keys({"F10"});
    game.type("1");
    if (game.exitCode() != 1) broken("the game did not end with exit code 1");
}

void playOneGame(const FontGlyphs& font, const TextScreen& cabinet, Figures& figures) {
    Picture on = drawTextScreen(cabinet, font, false), off = drawTextScreen(cabinet, font, true);
    XDisplay display(1024, 768);
    auto launched = BenchClock::now();
    WindowGame game(display);
    await(game.waitForWindow(), "no window");
    await(eventually([&] {
              Picture shot = game.capture();
              return shot == on || shot == off;
          }),
          "the start cabinet never showed");
    figures.startUp.samples.push_back(ms(BenchClock::now() - launched));

    game.focus();
    game.type("bench");
    game.keys({"Return"});
    auto betLine = [&] { return showsText(game.capture(), font, 34, 7, "Ставка -       "); };
    await(eventually(betLine), "no stake prompt");
    ThreadTally idle = startTally(game.pid());
    auto idleStart = BenchClock::now();
    waitTallying(idle, idleLength);
    figures.idleCpu.samples.push_back(100 * tallied(idle).cpuMs / ms(BenchClock::now() - idleStart));

    playRounds(game, betLine, figures.cpuPerSpin, figures.gameCpuPerSpin);
    figures.peakMemory.samples.push_back(peakResidentMiB(game.pid()));
    endGame(game);
}

// A game of KESTROM_SEED=1, whose first round wins, on a desktop with room for that scale: the
// blinking bet line measured, then rounds.
void playBlinkingGame(const FontGlyphs& font, int scale, BlinkFigures& figures) {
    XDisplay display(scale == 2 ? 1600 : 2400, scale == 2 ? 900 : 1350);  // room for that scale, not more
    WindowGame game(display, {"KESTROM_SEED=1"});
    await(game.waitForWindow(), "no window");
    auto shot = [&] { return atScaleOne(game.capture(), scale); };
    await(eventually([&] { return showsText(shot(), font, 32, 19, "Ваше имя : "); }), "no name prompt");
    game.focus();
    game.type("bench");
    game.keys({"Return"});
    auto betLine = [&] { return showsText(shot(), font, 34, 7, "Ставка -       "); };
    await(eventually(betLine), "no stake prompt");
    playRound(game, betLine);
    Picture first = shot();
    await(eventually([&] { return shot() != first; }, 2s), "nothing blinks after the first round (not won?)");
    auto [blinking, seconds] = tallyFor(game.pid(), idleLength);
    figures.cpu.samples.push_back(blinking.cpuMs / seconds / 10);
    figures.gameCpu.samples.push_back((blinking.cpuMs - blinking.audioCpuMs) / seconds / 10);
    figures.wakeUps.samples.push_back(blinking.wakeUps / seconds);
    figures.gameWakeUps.samples.push_back((blinking.wakeUps - blinking.audioWakeUps) / seconds);
    await(threadsNamed(game.pid(), "SDLAudio") == 0, "the sound device stayed open 10 s after the round");
    auto [silent, silentSeconds] = tallyFor(game.pid(), idleLength);
    figures.silentCpu.samples.push_back(silent.cpuMs / silentSeconds / 10);
    figures.silentWakeUps.samples.push_back(silent.wakeUps / silentSeconds);
    if (scale == 3) playRounds(game, betLine, figures.cpuPerSpin, figures.gameCpuPerSpin);
    endGame(game);
}

// Bounds a round's processor time at that scale to twice the terminal's, when it is known.
void boundByTerminal(Figure& figure, double terminalMs) {
    if (terminalMs <= 0) return;
    char bound[64];
    std::snprintf(bound, sizeof bound, "at most 2 x the terminal's %.2f ms", terminalMs);
    figure = bounded(figure.name.c_str(), figure.what.c_str(), figure.unit.c_str(), figure.decimals, bound, 0, 2 * terminalMs);
}

}  // namespace

int main(int argc, char** argv) {
    double terminalSpinMs = argc > 1 ? std::atof(argv[1]) : 0;
    FontGlyphs font = readPsf1Font(KESTROM_FONT_PATH);
    TextScreen cabinet = readGoldenScreen(CABINET_GOLDEN);
    Figures figures;
    BlinkFigures atTwo(2), atThree(3);
    boundByTerminal(figures.gameCpuPerSpin, terminalSpinMs);
    boundByTerminal(atThree.gameCpuPerSpin, terminalSpinMs);
    for (int game = 0; game < games; ++game) {
        std::fprintf(stderr, "kestrom-window-bench: game %d of %d\n", game + 1, games);
        playOneGame(font, cabinet, figures);
        playBlinkingGame(font, 2, atTwo);
        playBlinkingGame(font, 3, atThree);
    }
    std::vector<Figure> table = {figures.startUp,     figures.idleCpu,         figures.cpuPerSpin,  figures.peakMemory,
                                 figures.gameCpuPerSpin, atTwo.cpu,            atTwo.gameCpu,       atTwo.wakeUps,
                                 atTwo.gameWakeUps,   atTwo.silentCpu,         atTwo.silentWakeUps, atThree.cpu,
                                 atThree.gameCpu,     atThree.wakeUps,         atThree.gameWakeUps, atThree.silentCpu,
                                 atThree.silentWakeUps, atThree.cpuPerSpin,    atThree.gameCpuPerSpin};
    printTable(stdout, table);
    for (const Figure& figure : table)
        if (failed(figure)) return 1;
    return 0;
}
