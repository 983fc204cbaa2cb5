// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal host under a player's hands: idle at the stake prompt without using the processor,
// resizes (a notice while too small, centred when larger), the function-key sequences of common
// terminals, Alt keys, unknown escape sequences, invalid UTF-8 and mouse reports, standard error
// kept off the screen, a full redraw after a stop, NO_COLOR, and a standard stream closed at start.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "tmux_harness.h"
#include "tmux_steps.h"

namespace {

// User plus system time of a process, in clock ticks.
long cpuTicks(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 14; ++i) fields >> field;  // state .. cmajflt
    long user = 0, system = 0;
    fields >> user >> system;
    return user + system;
}

TEST(TerminalHost, IdlesAtTheStakePromptWithoutUsingTheProcessor) {
    // The game's own idling, on a machine without sound: no audio thread to count.
    TmuxGame game({"SDL_AUDIODRIVER=none"});
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    int pid = game.processId();
    ASSERT_GT(pid, 0);
    long before = cpuTicks(pid);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(5s);
    long after = cpuTicks(pid);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double percent = 100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    std::cout << "idle CPU at the stake prompt: " << percent << " % of a core over " << seconds << " s\n";
    RecordProperty("idle_cpu_percent", std::to_string(percent));
    EXPECT_LT(percent, 0.5);
}

TEST(TerminalHost, PausesWhileTooSmallAndCentresWhenLarger) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    game.resize(70, 20);
    ASSERT_TRUE(game.waitFor([&] { return screenShows(game, "80 x 25"); })) << "no notice in a small terminal";
    EXPECT_FALSE(screenShows(game, "Ваши деньги")) << "the cabinet is still drawn";
    game.sendText("5");  // typed while paused: kept for the stake prompt

    game.resize(100, 31);  // the game now stands at columns 11-90, rows 4-28
    ASSERT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000"));
    EXPECT_EQ(game.cell(1, 1).glyph, "╔");
    EXPECT_EQ(game.cell(80, 24).glyph, "╝");
    auto screen = game.screenCells();
    EXPECT_EQ(screen[0][0].glyph, " ");
    EXPECT_NE(screen[0][0].background, 1) << "the margin is painted blue";
    EXPECT_TRUE(game.waitForText(43, 7, "5")) << "the key typed while paused was lost";
}

TEST(TerminalHost, UnderstandsTheFunctionKeysOfCommonTerminals) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    ASSERT_EQ(game.text(75, 25, 3), "♫ ♫");
    struct Case {
        const char* terminal;
        const char* f4;
    } cases[] = {{"xterm", "\033OS"}, {"rxvt", "\033[14~"}, {"Linux console", "\033[[D"}, {"VT220", "\033[14~"}};
    bool soundOn = true;
    for (const Case& key : cases) {
        SCOPED_TRACE(key.terminal);
        game.sendBytes(key.f4);
        soundOn = !soundOn;
        EXPECT_TRUE(game.waitForText(75, 25, soundOn ? "♫ ♫" : "   ")) << "F4 did not switch the sound";
    }
    game.sendText("42");
    EXPECT_TRUE(game.waitForText(43, 7, "42 ")) << "the sequences left stray characters";
}

TEST(TerminalHost, KeepsStandardErrorOffTheScreenUntilItIsRestored) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    int pid = game.processId();
    ASSERT_GT(pid, 0);
    {
        std::ofstream errors("/proc/" + std::to_string(pid) + "/fd/2", std::ios::app);
        errors << "a library complains\n";
    }
    game.sendText("5");
    ASSERT_TRUE(game.waitForText(43, 7, "5"));
    EXPECT_FALSE(screenShows(game, "complains")) << "standard error drew on the game's screen";
    game.sendKeys("C-c");
    EXPECT_EQ(game.waitForExit(), 255);
    EXPECT_TRUE(screenShows(game, "a library complains")) << "what went to standard error was lost";
}

TEST(TerminalHost, RedrawsEverythingWhenContinued) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    int pid = game.processId();
    ASSERT_GT(pid, 0);
    kill(pid, SIGSTOP);
    game.resetPane();
    ASSERT_TRUE(game.waitFor([&] { return !screenShows(game, "Ваши деньги"); }));
    kill(pid, SIGCONT);
    EXPECT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000"));
    EXPECT_TRUE(game.waitForText(27, 2, "Ardenvolke  Zemru  1997"));
}

// The state letter of /proc/PID/stat: 'T' for a process stopped.
char processState(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// A stop from outside (SIGSTOP) hands the terminal to the player's shell, which puts its own modes
// in. Continued in the foreground at once, or first in the background (where the game must leave
// the terminal to the shell, and not be stopped for reading it), the game takes its modes back:
// the digits reach the stake line and Enter spins.
TEST(TerminalHost, AStopFromOutsideGivesTheKeysBackOnContinue) {
    const std::vector<std::vector<std::string>> waysBack = {{"fg"}, {"bg", "fg"}};
    for (const auto& commands : waysBack) {
        SCOPED_TRACE(commands.size() == 1 ? "fg" : "bg, then fg");
        TmuxGame game({}, {}, 80, 25, {}, {.interactiveShell = true});
        ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
        int pid = game.processId();
        ASSERT_GT(pid, 0);
        kill(pid, SIGSTOP);
        ASSERT_TRUE(game.waitFor([&] { return screenShows(game, "Stopped"); })) << "the shell did not take the terminal";
        for (const std::string& command : commands) {
            game.sendText(command);
            game.sendKeys("Enter");
            if (command != "bg") continue;
            game.sendText("echo the-shell-reads-this");
            game.sendKeys("Enter");
            EXPECT_TRUE(game.waitFor([&] {
                for (const std::string& line : game.screenLines()) {
                    if (line.rfind("the-shell-reads-this", 0) == 0) return true;
                }
                return false;
            })) << "the game in the background took the shell's keys";
            std::this_thread::sleep_for(1s);  // long enough to be stopped for touching the terminal
            EXPECT_NE(processState(pid), 'T') << "stopped in the background";
        }
        ASSERT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000")) << "not redrawn";
        game.sendText("42");
        EXPECT_TRUE(game.waitForText(43, 7, "42 ")) << "the digits did not reach the stake line";
        game.sendKeys("Enter");
        EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == 9958; })) << "Enter started no spin";
        kill(pid, SIGTERM);
        EXPECT_TRUE(game.waitFor([&] { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }));
    }
}

TEST(TerminalHost, CtrlZGivesTheTerminalBackAndTheGameGoesOn) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    game.sendText("7");
    game.sendKeys("C-z");
    // The pane's shell does no job control, so the stop is not kept: the game takes the
    // terminal back at once and carries on where it was.
    game.sendText("3");
    EXPECT_TRUE(game.waitForText(43, 7, "73"));
    EXPECT_TRUE(game.waitForText(27, 2, "Ardenvolke  Zemru  1997"));
    EXPECT_FALSE(game.cursorVisible());
}

// NO_COLOR: the cabinet in the terminal's own colours, the key bar in reverse video, the prompt
// still blinking, and text written in its background colour still hidden.
TEST(TerminalHost, NoColorKeepsTheLayoutAndTheBlinkWithoutColours) {
    TmuxGame game({"NO_COLOR=1"});
    ASSERT_TRUE(game.waitForText(32, 19, "Ваше имя : ", 10s));
    EXPECT_TRUE(game.blinks(32, 19)) << "the name prompt does not blink";
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    game.sendKeys("F10");
    ASSERT_TRUE(game.waitForText(31, 17, " Вы действительно выходите ?"));
    game.sendText("0");  // the question is written again in the background colour
    ASSERT_TRUE(game.waitForText(31, 17, std::string(30, ' ')));
    auto screen = game.screenCells();
    EXPECT_EQ(game.text(1, 1, 4), "╔═══");
    EXPECT_EQ(game.text(3, 25, 2), "F1");
    for (std::size_t row = 0; row < screen.size(); ++row) {
        for (std::size_t column = 0; column < screen[row].size(); ++column) {
            const ScreenCell& cell = screen[row][column];
            SCOPED_TRACE(testing::Message() << "column " << column + 1 << ", row " << row + 1);
            ASSERT_EQ(cell.foreground, -1);
            ASSERT_EQ(cell.background, -1);
            bool keyBar = row == 24 && column >= 1 && column <= 78;  // columns 2-79 of row 25
            ASSERT_EQ(cell.reverse, keyBar) << "only the key bar is reversed";
        }
    }
}

TEST(TerminalHost, AnEmptyNoColorLeavesTheColours) {
    TmuxGame game({"NO_COLOR="});
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    EXPECT_EQ(game.cell(3, 10).background, 1);
}

// Standard error closed at start: the game plays, idles, follows resizes and ends on a hang-up.
TEST(TerminalHost, StartedWithStandardErrorClosed) {
    TmuxGame game({}, {}, 80, 25, {}, {.redirections = "2>&-", .alternateScreen = true});
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    int pid = game.processId();
    ASSERT_GT(pid, 0);
    long before = cpuTicks(pid);
    std::this_thread::sleep_for(2s);
    EXPECT_LT(cpuTicks(pid) - before, sysconf(_SC_CLK_TCK) / 10) << "busy while idle";
    game.resize(70, 20);
    EXPECT_TRUE(game.waitFor([&] { return screenShows(game, "80 x 25"); })) << "the resize was not followed";
    kill(pid, SIGHUP);
    EXPECT_EQ(game.waitForExit(3s), 128 + SIGHUP);
    EXPECT_TRUE(game.terminalIntact());
}

// The stake line shows these digits, the message line is blank (no question, no prompt) and the
// game still runs: the keys before typed nothing and started no command.
void expectOnlyTheStake(TmuxGame& game, const std::string& digits) {
    game.sendText("42");
    EXPECT_TRUE(game.waitForText(43, 7, digits + "42 ")) << game.text(43, 7, 8);
    EXPECT_EQ(game.text(31, 17, 30), std::string(30, ' '));
    EXPECT_EQ(purseShown(game), 10000);
    EXPECT_GT(game.processId(), 0) << "the game ended";
}

// Alt with a key arrives as Esc and the key: one extended key, as a PC gives it, which the bet
// line ignores (Alt+D is 0 and 32) or reads as the digit of its scan code (Alt+B is 0 and 48).
// Esc alone is still Esc.
TEST(TerminalHost, AltKeysAreOneKeyEach) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    for (const char* alt : {"\033D", "\033D", "\033d", "\0331", "\033>", "\033;", "\033в"}) game.sendBytes(alt);
    game.sendBytes("\033b");
    ASSERT_NO_FATAL_FAILURE(expectOnlyTheStake(game, "0"));
    game.sendKeys("F10");
    ASSERT_TRUE(game.waitForText(31, 17, " Вы действительно выходите ?"));
    game.sendKeys("Escape");
    EXPECT_EQ(game.waitForExit(), 1) << "Esc alone did not answer the question";
}

// Reports and keys the game has no use for are swallowed whole, however their bytes look.
TEST(TerminalHost, UnknownSequencesTypeNothing) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    const char* sequences[] = {
        "\033[M D!",                       // a mouse report at column 36, row 1
        "\033[<0;36;1M\033[<0;36;1m",      // the same in the SGR form
        "\033[25~",                        // F13
        "\033[97;5u", "\033[27;5;13~",     // Ctrl-a and Ctrl-Enter as some terminals report them
        "\033]11;rgb:0000/0000/aaaa\033\\", // a colour report
        "\033[1;5D", "\033O2S",            // Ctrl-Left, Shift-F4
    };
    for (const char* sequence : sequences) game.sendBytes(sequence);
    ASSERT_NO_FATAL_FAILURE(expectOnlyTheStake(game, ""));
}

// An invalid byte is dropped alone; the characters after it in the same read arrive.
TEST(TerminalHost, AnInvalidUtf8ByteTakesNothingWithIt) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    ASSERT_TRUE(game.paste("\xff" "12\xd0" "34"));
    EXPECT_TRUE(game.waitForText(43, 7, "1234 ")) << game.text(43, 7, 8);
}

// A program before left mouse tracking on: the game switches it off, and it stays off after.
TEST(TerminalHost, MouseReportsAreSwitchedOff) {
    PaneOptions options{.prelude = "printf '\\033[?1000h\\033[?1002h\\033[?1006h'"};
    TmuxGame game({}, {}, 80, 25, {}, options);
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    EXPECT_FALSE(game.paneFlag("mouse_any_flag"));
    EXPECT_FALSE(game.paneFlag("mouse_sgr_flag"));
    game.sendKeys("F10");
    ASSERT_TRUE(game.waitForText(31, 17, " Вы действительно выходите ?"));
    game.sendText("1");
    EXPECT_EQ(game.waitForExit(), 1);
    EXPECT_FALSE(game.paneFlag("mouse_any_flag"));
}

}  // namespace
