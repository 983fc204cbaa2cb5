// SPDX-License-Identifier: GPL-2.0-or-later
#include "bench/game_screens.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

// Turns the terminal picture kept in a PtyProgram into yes-or-no checks on fixed cells, and drives
// a game through its steps with them. Each step sends keys, then reads until a check holds on the
// updated screen. The order is startGame, enterName, a typed stake, then finishRound, since each
// step waits for what its own keys bring up.
bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool cabinetShown(const ScreenModel& screen) {
    return cellAt(screen, 1, 1) == U'╔' && cellAt(screen, 80, 1) == U'╗' && cellAt(screen, 1, 24) == U'╚' &&
           contains(rowText(screen, 2), "Ardenvolke  Zemru  1997") && contains(rowText(screen, 19), "Ваше имя") &&
           contains(rowText(screen, 21), "Пpоигpыш") && contains(rowText(screen, 22), "\"0\" - Нет") &&
           contains(rowText(screen, 23), "♠♠♠- 4x") && contains(rowText(screen, 25), "Выход");
}

bool stakeDigitIs(const ScreenModel& screen, char32_t digit) { return cellAt(screen, 43, 7) == digit; }

bool amountShown(const ScreenModel& screen) { return contains(rowText(screen, 23, 31, 60), "$"); }

namespace {

bool sameCells(const ScreenModel& a, const ScreenModel& b) {
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            if (cellAt(a, column, row) != cellAt(b, column, row)) return false;
        }
    }
    return true;
}

}  // namespace

// Finds the earliest read after which the replayed cells equal the present ones; cursor and
// colours don't count. Needs at least one chunk.
BenchClock::time_point firstShown(const PtyProgram& program) {
    ScreenModel replay;
    // The cells have no initializer, so they must be cleared before bytes are fed in.
    clearScreenModel(replay);
    std::size_t begin = 0;
    for (const Chunk& chunk : program.chunks) {
        // Ends are offsets into the whole output: ends of 100 and 250 make the second read
        // substr(100, 150).
        feedScreen(replay, std::string_view(program.output).substr(begin, chunk.end - begin));
        begin = chunk.end;
        if (sameCells(replay, program.screen)) return chunk.time;
    }
    return program.chunks.back().time;
}

std::string playingDirectory() {
    // A writable array, because mkdtemp puts the final name over the X's. The caller removes the
    // directory.
    char directory[] = "/tmp/kestrom-bench-XXXXXX";
    if (mkdtemp(directory) == nullptr) {
        std::perror("kestrom-bench: mkdtemp");
        std::exit(benchBroken);
    }
    return directory;
}

PtyProgram startGame(const std::string& kestrom, const std::string& directory,
                     const std::vector<EnvironmentSetting>& environment, const std::vector<std::string>& arguments) {
    PtyProgram game = startInPty(kestrom, arguments, directory, environment);
    readUntil(game, cabinetShown, "the cabinet");
    // cabinetShown samples only some cells, so late drawing is still read here, before firstShown
    // compares whole screens.
    settle(game, 15ms);
    return game;
}

void enterName(PtyProgram& game) {
    send(game, "Bench\r");
    readUntil(
        game, [](const ScreenModel& screen) { return contains(rowText(screen, 5), "10000"); }, "the stake prompt");
}

RoundTimes finishRound(PtyProgram& game) {
    RoundTimes times;
    times.entered = BenchClock::now();
    send(game, "\r");
    // Without this flag, an amount left from the previous round would pass as the new result at
    // the first read.
    bool cleared = false;  // the round first blanks the last round's amount
    times.announced = readUntil(
        game,
        [&](const ScreenModel& screen) {
            cleared = cleared || !amountShown(screen);
            return cleared && amountShown(screen);
        },
        "the result announcement");
    // Compared before the next readUntil, which moves game.screen past the announcement.
    times.threeOfAKind = cellAt(game.screen, 38, 10) == cellAt(game.screen, 40, 10) &&
                         cellAt(game.screen, 40, 10) == cellAt(game.screen, 42, 10);
    times.nextPrompt = readUntil(
        game, [](const ScreenModel& screen) { return stakeDigitIs(screen, U' '); }, "the next stake prompt");
    return times;
}
