// SPDX-License-Identifier: GPL-2.0-or-later
// The replays of the command line, in both games: a replay this game cannot play is refused in
// one line with exit code 2, nothing shown and nothing written; --pictures writes the screen of
// each round's end, and of the last, as the VGA raster draws it, with no display; the window's
// Ctrl+F5 saves its screen pixel for pixel, never over a picture already there; a replay watched
// pauses on Space, and any other key leaves it, none reaching the game.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fresh_game.h"
#include "replay_test_support.h"
#include "hosts/headless/headless_host.h"
#include "hosts/vga/raster.h"
#include "platform/replay.h"
#include "platform/video.h"
#include "hosts/vga/png_file.h"
#include "shell/game.h"
#include "temp_directory.h"
#include "tests/window/x_display.h"
#include "tmux_harness.h"
#include "tmux_steps.h"

extern char** environ;

namespace {

const char* const games[] = {GAME_BINARY, WINDOW_GAME_BINARY};

struct Finished {
    int exitCode = -1;
    std::string output, error;
};

// The program with the arguments, standard input and output not a terminal, in the directory.
Finished run(const std::string& program, const std::vector<std::string>& arguments, const TempDirectory& directory) {
    std::vector<std::string> command = {program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (directory / "out").c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (directory / "err").c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, directory.path.c_str());
    pid_t child = -1;
    Finished result;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.output = readWhole(directory / "out");
    result.error = readWhole(directory / "err");
    std::filesystem::remove(directory / "out");
    std::filesystem::remove(directory / "err");
    return result;
}

std::string corpusReplay(const std::string& name) { return std::string(REPLAY_DIRECTORY) + "/" + name + ".replay"; }

TEST(ReplayCommandLine, ABadReplayIsRefusedInOneLineWithExitCodeTwoNothingShownNorWritten) {
    std::string whole = readWhole(corpusReplay("three-dollars"));
    std::string edited = whole;
    edited.replace(edited.find("key \"A\""), 7, "key \"B\"");
    std::string unknownKey = whole;
    unknownKey.replace(unknownKey.find("key Enter"), 9, "key Hyper");
    struct Case {
        const char* what;
        std::string text;  // the replay file's, when the arguments name it
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {"another format", "kestrom-replay 3\n", {"--replay", "given.replay"}, "another format (version \"3\""},
        {"cut short", whole.substr(0, whole.size() / 2), {"--replay", "given.replay"}, "cut short"},
        {"edited", edited, {"--replay", "given.replay"}, "changed after it was recorded"},
        {"a key without a name", unknownKey, {"--replay", "given.replay"}, "no key of the keyboard is named \"Hyper\""},
        {"no such file", "", {"--replay", "missing.replay"}, "cannot read the replay 'missing.replay'"},
        {"a file without end", "", {"--replay", "/dev/zero"}, "'/dev/zero' is far too large for a replay"},
        {"a speed out of range", whole, {"--replay", "given.replay", "--speed", "1000"}, "--speed takes a number"},
        {"a speed in another notation", whole, {"--replay", "given.replay", "--speed", "1e1"}, "--speed takes a number"},
        {"pictures without a replay", "", {"--pictures", "shots"}, "--pictures goes with --replay"},
        {"recording and replaying", whole, {"--record", "new.replay", "--replay", "given.replay"}, "cannot go together"},
    };
    for (const char* game : games) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(game) + ": " + c.what);
            TempDirectory directory;
            if (!c.text.empty()) directory.file("given.replay", c.text);
            Finished result = run(game, c.arguments, directory);
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
            EXPECT_EQ(result.error.find('\n'), result.error.find_last_of('\n', result.error.find("usage:") - 1))
                << "one line, before any usage: " << result.error;
            EXPECT_EQ(result.output, "");
            std::filesystem::remove(directory / "given.replay");
            EXPECT_TRUE(std::filesystem::is_empty(directory.path)) << "something was written";
        }
    }
}

// A game that refuses to start (here a seed setting that names no seed) after --record leaves
// the recording already at that path as it was.
TEST(ReplayCommandLine, AGameThatDoesNotStartLeavesAnEarlierRecordingWhole) {
    std::string earlier = readWhole(corpusReplay("three-dollars"));
    ::setenv("KESTROM_SEED", "not-a-seed", 1);
    for (const char* game : games) {
        SCOPED_TRACE(game);
        TempDirectory directory;
        directory.file("kept.replay", earlier);
        Finished result = run(game, {"--record", "kept.replay"}, directory);
        EXPECT_EQ(result.exitCode, 2) << result.error;
        EXPECT_EQ(readWhole(directory / "kept.replay"), earlier);
    }
    ::unsetenv("KESTROM_SEED");
}

// The test host's screen after the replay's text was played back, as the raster draws it.
std::vector<std::uint8_t> expectedPixels(const std::string& text, bool blinkShown) {
    resetGame();
    startPlayback(*readReplay(text).replay, replayAsFastAsPossible);
    runProgram(runGame);
    std::vector<std::uint8_t> pixels(rasterBytes);
    rasterizePage(shownScreen().page, screenFont(), blinkShown, std::span<std::uint8_t, rasterBytes>(pixels.data(), rasterBytes));
    resetGame();
    return pixels;
}

// The bytes of the PNG file of those pixels.
std::string pngOf(const std::vector<std::uint8_t>& pixels, const TempDirectory& scratch) {
    std::string path = scratch / "expected.png";
    writePng(path, rasterWidth, rasterHeight, pixels);
    return readWhole(path);
}

std::string expectedPicture(const std::string& text, const TempDirectory& scratch) {
    return pngOf(expectedPixels(text, true), scratch);
}

TEST(ReplayPictures, EachRoundsEndAndTheLastScreenAsTheRasterDrawsThemWithNoDisplay) {
    std::string text = readWhole(corpusReplay("three-dollars"));
    for (const char* game : games) {
        SCOPED_TRACE(game);
        TempDirectory directory, scratch;
        Finished result = run(game, {"--replay", corpusReplay("three-dollars"), "--pictures", "shots"}, directory);
        ASSERT_EQ(result.exitCode, 0) << result.error;
        EXPECT_EQ(readWhole(directory / "shots/round-0001.png"), expectedPicture(cutAfterRound(text, 1), scratch));
        EXPECT_EQ(readWhole(directory / "shots/round-0002.png"), expectedPicture(cutAfterRound(text, 2), scratch));
        EXPECT_EQ(readWhole(directory / "shots/last.png"), expectedPicture(text, scratch));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory / "shots"), {}), 3);
    }
}

TEST(WindowPicture, CtrlF5SavesTheScreenPixelForPixelNeverOverAPictureThere) {
    std::string text = readWhole(corpusReplay("three-dollars"));
    std::vector<std::uint8_t> shown = expectedPixels(text, true), hidden = expectedPixels(text, false);
    TempDirectory scratch;
    std::string shownPng = pngOf(shown, scratch), hiddenPng = pngOf(hidden, scratch);
    XDisplay display(1024, 768);  // room for scale 1 alone
    WindowGame game(display, {}, {"--replay", corpusReplay("three-dollars"), "--speed", "max"});
    ASSERT_TRUE(game.waitForWindow());
    ASSERT_TRUE(eventually([&] {
        Picture shot = game.capture();
        return shot.rgb == shown || shot.rgb == hidden;
    })) << "the replay's end never showed";
    std::string kept = game.directory() + "/kestrom-0002.png";
    std::ofstream(kept) << "kept";
    game.focus();
    for (const char* name : {"/kestrom-0001.png", "/kestrom-0003.png"}) {
        std::string path = game.directory() + name;
        game.keys({"ctrl+F5"});
        ASSERT_TRUE(eventually([&] { return std::filesystem::exists(path); })) << name;
        std::string picture;
        EXPECT_TRUE(eventually([&] { return (picture = readWhole(path)) == shownPng || picture == hiddenPng; }))
            << name << " is not the window's screen";
    }
    EXPECT_EQ(readWhole(kept), "kept");
    game.keys({"q"});
    EXPECT_EQ(game.exitCode(), 0);
}

// A game recorded in the terminal and ended mid-round by a signal: the file holds every round it
// finished, readable, and ends with the game only when the game could say so.
TEST(ReplayRecorded, AGameEndedBySignalKeepsEveryRoundItFinished) {
    struct Case {
        int signal;
        bool ended;  // the file says the game ended: the signal let the game end
    } cases[] = {{SIGKILL, false}, {SIGTERM, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        TempDirectory files;
        std::string path = files / "game.replay";
        TmuxGame game({"KESTROM_SEED=7"}, {"--record", path});
        ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
        ASSERT_NO_FATAL_FAILURE(startSpin(game));
        ASSERT_TRUE(game.waitForText(34, 7, "Ставка -        ", 10s)) << "the first round did not end";
        game.sendText("42");  // the second round begun
        ASSERT_TRUE(game.waitForText(43, 7, "42"));
        ::kill(game.processId(), c.signal);
        game.waitForExit();
        ReplayOrError read = readReplay(readWhole(path));
        ASSERT_TRUE(read.replay) << read.error;
        EXPECT_EQ(read.replay->seed, 7u);
        EXPECT_EQ(read.replay->ended, c.ended);
        long rounds = std::count_if(read.replay->events.begin(), read.replay->events.end(),
                                    [](const ReplayEvent& event) { return event.kind == ReplayEvent::Kind::roundEnd; });
        EXPECT_EQ(rounds, 1);
        bool secondRoundKept = readWhole(path).find("key \"4\"") != std::string::npos;
        EXPECT_EQ(secondRoundKept, c.ended) << "the keys of a round cut short are kept when the game could end";
    }
}

// A replay watched on a host: what its screen shows, a key pressed, the exit code.
struct Watched {
    std::function<std::string()> screen;
    std::function<void(const std::string& key)> press;  // "space", "5"
    std::function<std::optional<int>()> exitCode;
};

struct Watching {
    const char* host;
    std::function<void(const std::function<void(Watched&)>& watch)> run;  // the replay of three "$"
};

std::string pictureText(const Picture& picture) { return std::string(picture.rgb.begin(), picture.rgb.end()); }

const Watching watchings[] = {
    {"terminal",
     [](const std::function<void(Watched&)>& watch) {
         TmuxGame game({}, {"--replay", corpusReplay("three-dollars")});
         Watched watched{[&] {
                             std::string text;
                             for (const std::string& line : game.screenLines()) text += line + "\n";
                             return text;
                         },
                         [&](const std::string& key) { game.sendKeys(key == "space" ? "Space" : key); },
                         [&] { return game.waitForExit(); }};
         watch(watched);
     }},
    {"window",
     [](const std::function<void(Watched&)>& watch) {
         XDisplay display(1024, 768);
         WindowGame game(display, {}, {"--replay", corpusReplay("three-dollars")});
         game.waitForWindow();
         game.focus();
         Watched watched{[&] { return pictureText(game.capture()); }, [&](const std::string& key) { game.keys({key}); },
                         [&] { return game.exitCode(); }};
         watch(watched);
     }},
};

// The screen of the spin under way, then of the round's end, as the test host shows them.
std::string spinningScreenOf(Watched& watched) {
    std::string before = watched.screen(), now;
    eventually([&] { return (now = watched.screen()) != before; }, 5s);
    return now;
}

TEST(ReplayWatched, SpacePausesAndGoesOnAnyOtherKeyLeavesAndNoKeyIsTheGames) {
    for (const Watching& watching : watchings) {
        SCOPED_TRACE(watching.host);
        watching.run([](Watched& watched) {
            std::this_thread::sleep_for(1800ms);  // the replay's first stake is at 1.6 s: its spin is under way
            watched.press("space");
            std::this_thread::sleep_for(300ms);
            std::string paused = watched.screen();
            std::this_thread::sleep_for(1s);
            EXPECT_EQ(watched.screen(), paused) << "the paused replay went on";
            watched.press("space");
            EXPECT_NE(spinningScreenOf(watched), paused) << "the replay did not go on";
            watched.press("5");
            EXPECT_EQ(watched.exitCode(), 0);
        });
    }
}

}  // namespace
