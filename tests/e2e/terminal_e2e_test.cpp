// The terminal host under a player's hands: idle at the stake prompt without using the processor,
// resizes (a notice while too small, centred when larger), the function-key sequences of common
// terminals, standard error kept off the screen, and a full redraw after a stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "foundation.h"
#include "tmux_harness.h"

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

}  // namespace
