// The terminal host under rough handling: a window too small at start, resizes in the middle of a
// spin, the common terminal types, signals while the reels turn, input that is not a terminal,
// and pastes of thousands of characters at the prompts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tmux_harness.h"
#include "tmux_steps.h"
#include "utf8_cells.h"

namespace {

bool resultLit(TmuxGame& game) { return game.cell(35, 21).foreground == 10 || game.cell(49, 21).foreground == 10; }

// Stakes 100 and waits until the reels turn, with no result shown yet.
void startSpin(TmuxGame& game) {
    game.sendText("100");
    ASSERT_TRUE(game.waitForText(43, 7, "100"));
    game.sendKeys("Enter");
    ASSERT_TRUE(game.waitFor([&] { return purseShown(game) == 9900; })) << "the stake was not taken";
    ASSERT_TRUE(game.waitForText(36, 9, "╔═══════╗")) << "no spin";
    ASSERT_FALSE(resultLit(game)) << "the spin was over before the test could act in it";
}

// Waits for the round to end and checks that the purse follows the result shown.
void expectRoundSettled(TmuxGame& game) {
    ASSERT_TRUE(game.waitFor([&] { return resultLit(game); }, 10s)) << "no result label lit";
    long expected = 9900;
    if (game.cell(35, 21).foreground == 10) {
        std::optional<long> amount = numberAt(game, 35, 23);
        ASSERT_TRUE(amount.has_value()) << game.text(35, 23, 10);
        expected += *amount;
    }
    EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == expected; }))
        << "purse " << purseShown(game).value_or(-1) << ", expected " << expected;
}

// The next bet line takes a stake of 1 (typed during the announcement, it waits for it).
void expectAnotherRound(TmuxGame& game) {
    std::optional<long> before = purseShown(game);
    ASSERT_TRUE(before.has_value());
    game.sendText("1");
    ASSERT_TRUE(game.waitForText(43, 7, "1 "));
    game.sendKeys("Enter");
    EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == *before - 1; })) << "the next stake was not taken";
}

TEST(RobustTerminal, StartedTooSmallWaitsThenPlaysWhenEnlarged) {
    TmuxGame game({}, {}, 60, 20);
    ASSERT_TRUE(game.waitFor([&] { return screenShows(game, "80 x 25"); }, 10s)) << "no notice in a 60 x 20 window";
    EXPECT_FALSE(screenShows(game, "Ваше имя")) << "the game drew into a window too small for it";
    game.sendText("Ира");  // typed while the game waits for room

    game.resize(80, 25);
    ASSERT_TRUE(game.waitForText(32, 19, "Ваше имя : Ира", 10s)) << "the name typed while small was lost";
    EXPECT_EQ(game.text(27, 2, 23), "Ardenvolke  Zemru  1997");
    EXPECT_EQ(game.cell(1, 1).glyph, "╔");
    EXPECT_FALSE(screenShows(game, "80 x 25"));
    game.sendKeys("Enter");
    ASSERT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000", 10s));
    ASSERT_NO_FATAL_FAILURE(startSpin(game));
    ASSERT_NO_FATAL_FAILURE(expectRoundSettled(game));
}

TEST(RobustTerminal, ResizedDuringASpinTheRoundCompletes) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    ASSERT_NO_FATAL_FAILURE(startSpin(game));
    game.resize(70, 20);
    ASSERT_TRUE(game.waitFor([&] { return screenShows(game, "80 x 25"); })) << "no notice while too small";
    game.resize(100, 30);  // centred: the game stands at columns 11-90, rows 3-27
    ASSERT_NO_FATAL_FAILURE(expectRoundSettled(game));
    EXPECT_EQ(game.cell(1, 1).glyph, "╔");
    EXPECT_EQ(game.cell(80, 24).glyph, "╝");
    EXPECT_EQ(game.text(27, 2, 23), "Ardenvolke  Zemru  1997");
    ASSERT_NO_FATAL_FAILURE(expectAnotherRound(game));
}

// The glyphs and Cyrillic read right, and every cell of them stands out from its background.
TEST(RobustTerminal, CommonTerminalTypesShowTheCabinetLegibly) {
    struct Expected {
        int column, row;
        const char* text;
    };
    const Expected texts[] = {
        {1, 1, "╔═══"}, {77, 24, "═══╝"}, {27, 2, "Ardenvolke  Zemru  1997"}, {31, 5, "Ваши деньги-10000"},
        {34, 7, "Ставка -"}, {32, 19, "Ваше имя : Иван"}, {3, 25, "F1"}, {75, 25, "♫ ♫"},
    };
    for (const char* terminal : {"xterm", "xterm-256color", "screen"}) {
        SCOPED_TRACE(terminal);
        TmuxGame game({std::string("TERM=") + terminal});
        ASSERT_TRUE(game.waitForText(32, 19, "Ваше имя : ", 10s));
        game.sendText("Иван");
        game.sendKeys("Enter");
        ASSERT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000", 10s)) << "the cabinet did not come up";
        auto screen = game.screenCells();
        for (const Expected& expected : texts) {
            std::string shown;
            for (int column = expected.column; shown.size() < std::strlen(expected.text); ++column) {
                const ScreenCell& cell = screen[expected.row - 1][column - 1];
                shown += cell.glyph;
                if (cell.glyph != " ") {
                    EXPECT_NE(cell.foreground, cell.background) << "illegible at " << column << "," << expected.row;
                }
            }
            EXPECT_EQ(shown, expected.text) << "at " << expected.column << "," << expected.row;
        }
        EXPECT_EQ(screen[9][2].background, 1) << "the cabinet is not on blue";
        EXPECT_EQ(screen[24][5].background, 7) << "the key bar is not light grey";
    }
}

TEST(RobustTerminal, SignalsWhileSpinningRestoreTheTerminalExactly) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TmuxGame game;
        ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
        int pid = game.processId();
        ASSERT_GT(pid, 0);
        ASSERT_NO_FATAL_FAILURE(startSpin(game));
        kill(pid, signal);
        EXPECT_EQ(game.waitForExit(3s), 128 + signal);
        EXPECT_TRUE(game.terminalModesAsBefore()) << "stty -a differs from before the game";
        EXPECT_TRUE(game.terminalIntact());
        EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid))) << "the process is still there";
    }
}

// Standard input from a regular file, standard output and error on a terminal: refused with a
// message, and the terminal neither written to nor left in another mode.
TEST(RobustTerminal, InputFromAFileIsRefusedWithoutTouchingTheTerminal) {
    char inputPath[] = "/tmp/kestrom-e2e-input-XXXXXX";
    int input = mkstemp(inputPath);
    ASSERT_GE(input, 0);
    std::string keys = "Иван\r100\r";
    ASSERT_EQ(write(input, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    lseek(input, 0, SEEK_SET);
    unlink(inputPath);

    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    grantpt(master);
    unlockpt(master);
    int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios before{};
    tcgetattr(terminal, &before);
    pid_t child = fork();
    if (child == 0) {
        dup2(input, 0);
        dup2(terminal, 1);
        dup2(terminal, 2);
        execl(kestromBinary(), kestromBinary(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);

    std::string shown;
    fcntl(master, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t length; (length = read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(length));
    EXPECT_NE(shown.find("must be a terminal"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\033'), std::string::npos) << "escape sequences went to the terminal";
    termios after{};
    tcgetattr(terminal, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    close(terminal);
    close(master);
}

// The unit's characters repeated until there are this many.
std::string pasteOf(std::string_view unit, std::size_t characters) {
    std::vector<std::string> unitCharacters = charactersOf(unit);
    std::string text;
    for (std::size_t count = 0; count < characters; ++count) text += unitCharacters[count % unitCharacters.size()];
    return text;
}

// Peak memory grows by less than this over a paste (ncursesw and the key buffer are fixed-size).
constexpr long pasteMemoryLimitKb = 1024;

TEST(RobustTerminal, PasteAtTheNamePromptKeepsTheFirstSixteenCharacters) {
    TmuxGame game;
    ASSERT_TRUE(game.waitForText(32, 19, "Ваше имя : ", 10s));
    std::optional<long> peakBefore = game.processValue("status", "VmHWM");
    ASSERT_TRUE(peakBefore);
    std::string paste = pasteOf("Иван Петров ivan ", 10000);
    ASSERT_TRUE(game.paste(paste)) << "the paste did not reach the game";
    EXPECT_TRUE(game.waitForText(43, 19, "Иван Петров ivan")) << game.text(43, 19, 18);
    std::optional<long> peakAfter = game.processValue("status", "VmHWM");
    ASSERT_TRUE(peakAfter);
    std::cout << "name prompt paste of " << paste.size() << " bytes: VmHWM " << *peakBefore << " kB -> " << *peakAfter
              << " kB\n";
    EXPECT_LT(*peakAfter - *peakBefore, pasteMemoryLimitKb);

    game.sendKeys("BSpace");
    EXPECT_TRUE(game.waitForText(43, 19, "Иван Петров iva ")) << "Backspace after the paste";
    game.sendKeys("Enter");
    EXPECT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000", 10s)) << "the game did not go on after the paste";
    EXPECT_EQ(game.text(32, 19, 27), "Ваше имя : Иван Петров iva ");
}

TEST(RobustTerminal, PasteAtTheStakePromptLeavesItTakingABet) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    std::optional<long> peakBefore = game.processValue("status", "VmHWM");
    ASSERT_TRUE(peakBefore);
    // Digits and letters that are no command keys.
    std::string paste = pasteOf("9876543210 abcxyz ёжик ", 10000);
    ASSERT_TRUE(game.paste(paste)) << "the paste did not reach the game";
    EXPECT_TRUE(game.waitForText(43, 7, "987654 ")) << game.text(43, 7, 8);
    std::optional<long> peakAfter = game.processValue("status", "VmHWM");
    ASSERT_TRUE(peakAfter);
    std::cout << "stake prompt paste of " << paste.size() << " bytes: VmHWM " << *peakBefore << " kB -> " << *peakAfter
              << " kB\n";
    EXPECT_LT(*peakAfter - *peakBefore, pasteMemoryLimitKb);
    EXPECT_EQ(purseShown(game), 10000) << "the paste started a round";

    for (int i = 0; i < 6; ++i) game.sendKeys("BSpace");
    ASSERT_TRUE(game.waitForText(43, 7, "      ")) << game.text(43, 7, 8);
    game.sendText("100");
    ASSERT_TRUE(game.waitForText(43, 7, "100 "));
    game.sendKeys("Enter");
    EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == 9900; })) << "the stake prompt took no bet after the paste";
}

}  // namespace
