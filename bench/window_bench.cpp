// SPDX-License-Identifier: GPL-2.0-or-later
// Plays kestrom-window on a virtual X display (Xvfb) as a player would and measures it: exec to
// the first complete frame of the cabinet (seen through the X server, pixel for pixel), processor
// use while idling at the stake prompt, audio thread included (SDL's dummy audio driver standing
// in for a sound card), processor time of a round, peak memory. One Markdown table of median,
// spread, bound and verdict goes to standard output, progress to standard error.
// Usage: kestrom_window_bench   Exit code 1 when a figure misses its bound, 3 when it could not measure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/figures.h"
#include "bench/pty_program.h"
#include "tests/window/vga_reference.h"

namespace {

constexpr int games = 3;
constexpr int roundsPerGame = 5;
constexpr auto idleLength = 10s;

struct Figures {
    Figure startUp = bounded("start-up", "exec to the first complete frame of the cabinet in the window", "ms", 1,
                             "under 300 ms", 0, 300);
    Figure idleCpu = bounded("idle CPU", "user + system time of all threads, audio included, at the stake prompt for 10 s",
                             "% of a core", 3, "under 1 %", 0, 1);
    Figure cpuPerSpin = bounded("CPU per spin", "user + system time of one whole round, Enter to the next stake prompt",
                                "ms", 2, "under 100 ms", 0, 100);
    Figure peakMemory = bounded("peak memory", "maximum resident size (VmHWM) after the rounds", "MiB", 2,
                                "under 40 MiB", 0, 40);
};

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "kestrom-window-bench: %s\n", what);
    std::exit(benchBroken);
}

void await(bool happened, const char* what) {
    if (!happened) broken(what);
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
    double before = cpuTimeMs(game.pid());
    auto idleStart = BenchClock::now();
    std::this_thread::sleep_for(idleLength);
    figures.idleCpu.samples.push_back(100 * (cpuTimeMs(game.pid()) - before) / ms(BenchClock::now() - idleStart));

    for (int round = 0; round < roundsPerGame; ++round) {
        double cpuBefore = cpuTimeMs(game.pid());
        game.type("1");
        game.keys({"Return"});
        await(eventually([&] { return !betLine(); }), "the spin never started");
        await(eventually(betLine), "the round never ended");
        figures.cpuPerSpin.samples.push_back(cpuTimeMs(game.pid()) - cpuBefore);
    }
    figures.peakMemory.samples.push_back(peakResidentMiB(game.pid()));
    game.keys({"F10"});
    game.type("1");
    if (game.exitCode() != 1) broken("the game did not end with exit code 1");
}

}  // namespace

int main() {
    FontGlyphs font = readPsf1Font(KESTROM_FONT_PATH);
    TextScreen cabinet = readGoldenScreen(CABINET_GOLDEN);
    Figures figures;
    for (int game = 0; game < games; ++game) {
        std::fprintf(stderr, "kestrom-window-bench: game %d of %d\n", game + 1, games);
        playOneGame(font, cabinet, figures);
    }
    std::vector<Figure> table = {figures.startUp, figures.idleCpu, figures.cpuPerSpin, figures.peakMemory};
    printTable(stdout, table);
    for (const Figure& figure : table)
        if (failed(figure)) return 1;
    return 0;
}
