// SPDX-License-Identifier: GPL-2.0-or-later
// Every way out of the game leaves the terminal as it found it: Ctrl-C at any moment, signals,
// fatal errors, game over and a confirmed exit (the cleared screen shown last); and the command
// line, a missing terminal, UTF-8 locale or cursor addressing and a seed that is no number are
// refused clearly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tmux_harness.h"
#include "tmux_steps.h"

namespace {

enum class Moment { nameEntry, stakePrompt, spin };

// Ctrl-C typed, or a signal sent, at a moment of the game: the exit status the shell reports, the
// terminal's modes as before the game, and no process left.
TEST(FoundationExit, CtrlCAndSignalsRestoreTheTerminalAtAnyMoment) {
    constexpr int ctrlC = 0;  // typed instead of a signal sent
    struct Case {
        int signal;
        Moment moment;
        int status;  // as the shell reports it
    } const cases[] = {
        {ctrlC, Moment::nameEntry, 255},
        {ctrlC, Moment::stakePrompt, 255},
        {ctrlC, Moment::spin, 255},
        {SIGINT, Moment::stakePrompt, 255},
        {SIGTERM, Moment::stakePrompt, 128 + SIGTERM},
        {SIGTERM, Moment::spin, 128 + SIGTERM},
        {SIGHUP, Moment::stakePrompt, 128 + SIGHUP},
        {SIGHUP, Moment::spin, 128 + SIGHUP},
        {SIGSEGV, Moment::stakePrompt, 128 + SIGSEGV},
        {SIGABRT, Moment::stakePrompt, 128 + SIGABRT},
        {SIGUSR1, Moment::stakePrompt, 128 + SIGUSR1},
        {SIGUSR2, Moment::stakePrompt, 128 + SIGUSR2},
        {SIGALRM, Moment::stakePrompt, 128 + SIGALRM},
        {SIGVTALRM, Moment::stakePrompt, 128 + SIGVTALRM},
        {SIGPROF, Moment::stakePrompt, 128 + SIGPROF},
        {SIGRTMIN + 1, Moment::stakePrompt, 128 + SIGRTMIN + 1},
    };
    for (const Case& ending : cases) {
        SCOPED_TRACE(std::string(ending.signal == ctrlC ? "Ctrl-C" : strsignal(ending.signal)) + " at moment " +
                     std::to_string(static_cast<int>(ending.moment)));
        TmuxGame game;
        if (ending.moment == Moment::nameEntry) {
            ASSERT_TRUE(game.waitForText(32, 19, "Ваше имя : ", 10s));
        } else {
            ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
        }
        int pid = game.processId();
        ASSERT_GT(pid, 0);
        if (ending.moment == Moment::spin) {
            ASSERT_NO_FATAL_FAILURE(startSpin(game));
        }
        if (ending.signal == ctrlC) {
            game.sendKeys("C-c");
        } else {
            kill(pid, ending.signal);
        }
        EXPECT_EQ(game.waitForExit(3s), ending.status);
        if (ending.signal == ctrlC) {
            EXPECT_TRUE(screenShows(game, "^C"));
        }
        EXPECT_TRUE(game.terminalModesAsBefore()) << "stty -a differs from before the game";
        EXPECT_TRUE(game.terminalIntact());
        EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid))) << "the process is still there";
    }
}

// A broken pipe or a file grown too large is reported by the write that failed: the game goes on.
// With no descriptor to spare for the signal pipe (four descriptors at most: the standard streams
// and one), the ending signals still end the game as they do with it.
TEST(FoundationExit, EndingSignalsEndTheGameWithoutASignalPipe) {
    struct Case {
        int signal;
        int status;
    } const cases[] = {{SIGINT, 255}, {SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}};
    for (const Case& ending : cases) {
        SCOPED_TRACE(strsignal(ending.signal));
        TmuxGame game({}, {}, 80, 25, {}, {.launcher = "prlimit --nofile=4 --"});
        ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
        int pid = game.processId();
        ASSERT_GT(pid, 0);
        kill(pid, ending.signal);
        EXPECT_EQ(game.waitForExit(3s), ending.status);
        EXPECT_TRUE(game.terminalModesAsBefore()) << "stty -a differs from before the game";
        EXPECT_TRUE(game.terminalIntact());
    }
}

TEST(FoundationExit, SignalsOfAFailedWriteAreIgnored) {
    for (int signal : {SIGPIPE, SIGXFSZ}) {
        SCOPED_TRACE(strsignal(signal));
        TmuxGame game;
        ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
        int pid = game.processId();
        ASSERT_GT(pid, 0);
        kill(pid, signal);
        game.sendText("5");
        EXPECT_TRUE(game.waitForText(43, 7, "5")) << "the game did not go on";
        kill(pid, SIGTERM);
        EXPECT_EQ(game.waitForExit(3s), 128 + SIGTERM);
    }
}

// The pane's text as one string: a message longer than a row reads on across the row's end.
std::string paneText(TmuxGame& game) {
    std::string text;
    for (const std::string& line : game.screenLines()) text += line;
    return text;
}

TEST(FoundationExit, RefusesATerminalItCannotUse) {
    struct Case {
        const char* setting;  // an environment entry, or "-u NAME" for a variable unset
        const char* message;
    } cases[] = {
        {"LC_ALL=C", "kestrom: the locale \"C\" set by LC_ALL has the character set ANSI_X3.4-1968, not UTF-8; "
                     "try LC_ALL=C.UTF-8"},
        {"LC_CTYPE=POSIX", "\"POSIX\" set by LC_CTYPE has the character set ANSI_X3.4-1968, not UTF-8; try LC_CTYPE=C.UTF-8"},
        {"LANG=xx_XX.UTF-8", "kestrom: the locale \"xx_XX.UTF-8\" set by LANG is not installed; try LANG=C.UTF-8"},
        {"LANG=", "no locale is set (LC_ALL, LC_CTYPE and LANG are empty), so the character set is ANSI_X3.4-1968, "
                  "not UTF-8; try LANG=C.UTF-8"},
        {"TERM=kestrom-unknown-terminal", "cannot drive the terminal type \"kestrom-unknown-terminal\"; check TERM"},
        {"TERM=dumb", "kestrom: the terminal type \"dumb\" cannot place the cursor; check TERM"},
        {"-u TERM", "kestrom: TERM is not set; it must name the terminal's type (xterm-256color, say)"},
        {"TERM=", "kestrom: TERM is not set; it must name the terminal's type (xterm-256color, say)"},
        {"KESTROM_SEED=tomorrow", "kestrom: KESTROM_SEED must be a decimal number from 0 to 18446744073709551615"},
    };
    for (const Case& refusal : cases) {
        SCOPED_TRACE(refusal.setting);
        bool unset = std::string_view(refusal.setting).starts_with("-u ");
        TmuxGame game(unset ? std::vector<std::string>{} : std::vector<std::string>{refusal.setting}, {}, 80, 25, {},
                      {.launcher = unset ? std::string("env ") + refusal.setting : ""});
        EXPECT_EQ(game.waitForExit(5s), 2);
        EXPECT_NE(paneText(game).find(refusal.message), std::string::npos) << paneText(game);
        EXPECT_TRUE(game.terminalIntact());
    }
}

enum class Ending { gameOver, confirmedExit };

void endTheGame(TmuxGame& game, Ending ending) {
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    if (ending == Ending::gameOver) {
        game.sendText("999999");  // above the purse
        game.sendKeys("Enter");
        ASSERT_TRUE(game.waitForText(31, 17, "К сожалению,вы покидаете игpу!", 5s));
    } else {
        game.sendKeys("F10");
        ASSERT_TRUE(game.waitForText(31, 17, " Вы действительно выходите ?"));
        game.sendText("1");
    }
    EXPECT_EQ(game.waitForExit(10s), 1);
}

// Game over and a confirmed exit clear the screen to light grey on black: the player sees that
// before the terminal is handed back, and a terminal without an alternate screen is left clear.
// The pane keeps what stood before the game switched back from its alternate screen.
struct LastScreenCase {
    const char* terminal;
    bool alternateScreen;
    Ending ending;
};

void PrintTo(const LastScreenCase& c, std::ostream* out) {
    *out << c.terminal << (c.ending == Ending::gameOver ? ", game over" : ", exit");
}

class LastScreen : public ::testing::TestWithParam<LastScreenCase> {};

INSTANTIATE_TEST_SUITE_P(
    FoundationExit, LastScreen,
    ::testing::Values(LastScreenCase{"TERM=tmux-256color", true, Ending::gameOver},
                      LastScreenCase{"TERM=tmux-256color", true, Ending::confirmedExit},
                      LastScreenCase{"TERM=linux", false, Ending::gameOver}, LastScreenCase{"TERM=linux", false, Ending::confirmedExit},
                      LastScreenCase{"TERM=vt100", false, Ending::gameOver}, LastScreenCase{"TERM=vt100", false, Ending::confirmedExit}),
    [](const auto& info) {
        std::string name = std::string(info.param.terminal).substr(5) + (info.param.ending == Ending::gameOver ? "_game_over" : "_exit");
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_P(LastScreen, TheClearedScreenIsWhatThePlayerSeesLast) {
    const LastScreenCase& terminal = GetParam();
    TmuxGame game({terminal.terminal}, {}, 80, 25, {}, {.alternateScreen = false});
    ASSERT_NO_FATAL_FAILURE(endTheGame(game, terminal.ending));
    std::string shown = paneText(game);
    EXPECT_EQ(shown.find_first_not_of(' '), std::string::npos) << shown;
    if (terminal.alternateScreen) {
        EXPECT_EQ(game.cell(40, 12).background, 0) << "the last screen shown was not the black one";
    } else {
        EXPECT_EQ(game.cursorPosition(), std::make_pair(0, 0));
    }
    EXPECT_TRUE(game.terminalModesAsBefore());
}

// Where a standard stream of the game goes.
enum class Stream { terminal, nullDevice, file, pipe, closed, fullDevice };

struct Outcome {
    int status = -1;
    std::string output, errors;  // what came on the pipes (errors: on the terminal, when it goes there)
    std::string onTerminal;      // everything written to the terminal
    bool terminalModesKept = false;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t length; (length = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(length));
    return text;
}

// A regular file holding a player's keys, already removed from its directory.
int fileOfKeys() {
    char path[] = "/tmp/kestrom-e2e-input-XXXXXX";
    int file = mkstemp(path);
    std::string keys = "Иван\r100\r";
    if (file < 0 || write(file, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) return -1;
    lseek(file, 0, SEEK_SET);
    unlink(path);
    return file;
}

// Runs kestrom directly, its standard streams where asked; the terminal is a pseudo-terminal
// whose modes are compared before and after.
Outcome runDirectly(std::vector<std::string> arguments, Stream input, Stream output, Stream errors) {
    int outputPipe[2], errorsPipe[2];
    if (pipe(outputPipe) != 0 || pipe(errorsPipe) != 0) return {};
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    termios before{};
    tcgetattr(terminal, &before);
    auto descriptor = [&](Stream stream, int pipeEnd) {
        switch (stream) {
        case Stream::terminal: return terminal;
        case Stream::nullDevice: return open("/dev/null", O_RDWR);
        case Stream::file: return fileOfKeys();
        case Stream::pipe: return pipeEnd;
        case Stream::closed: return -1;
        case Stream::fullDevice: return open("/dev/full", O_WRONLY);
        }
        return -1;
    };
    int streams[3] = {descriptor(input, -1), descriptor(output, outputPipe[1]), descriptor(errors, errorsPipe[1])};
    pid_t child = fork();
    if (child == 0) {
        for (int fd = 0; fd < 3; ++fd) {
            if (streams[fd] < 0) {
                close(fd);
            } else {
                dup2(streams[fd], fd);
            }
        }
        std::vector<char*> argv{const_cast<char*>(kestromBinary())};
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    for (int fd : streams) {
        if (fd >= 0 && fd != terminal && fd != outputPipe[1] && fd != errorsPipe[1]) close(fd);
    }
    close(outputPipe[1]);
    close(errorsPipe[1]);
    Outcome outcome;
    outcome.output = readAll(outputPipe[0]);
    outcome.errors = readAll(errorsPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    fcntl(master, F_SETFL, O_NONBLOCK);
    outcome.onTerminal = readAll(master);
    if (errors == Stream::terminal) outcome.errors = outcome.onTerminal;
    termios after{};
    tcgetattr(terminal, &after);
    outcome.terminalModesKept =
        after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag && after.c_oflag == before.c_oflag;
    close(terminal);
    close(outputPipe[0]);
    close(errorsPipe[0]);
    close(master);
    return outcome;
}

// The command line's answers, and a refusal whenever standard input or output is not a terminal:
// on standard error only, the terminal neither drawn on nor left in another mode.
TEST(FoundationExit, CommandLineAndStandardStreams) {
    using enum Stream;
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        Stream input, output, errors;
        int status;
        const char* expectedOutput;  // found in standard output
        const char* expectedErrors;  // found in standard error
    } cases[] = {
        {"--help", {"--help"}, nullDevice, pipe, pipe, 0, "usage: kestrom", ""},
        {"--version", {"--version"}, nullDevice, pipe, pipe, 0, "kestrom ", ""},
        {"-h", {"-h"}, nullDevice, pipe, pipe, 0, "usage: kestrom", ""},
        {"-V", {"-V"}, nullDevice, pipe, pipe, 0, "kestrom ", ""},
        {"--bogus", {"--bogus"}, nullDevice, pipe, pipe, 2, "", "kestrom: unknown option '--bogus'\nusage: kestrom"},
        {"--bogus=1", {"--bogus=1"}, nullDevice, pipe, pipe, 2, "", "kestrom: unknown option '--bogus'\n"},
        {"-x", {"-x"}, nullDevice, pipe, pipe, 2, "", "kestrom: unknown option '-x'\nusage: kestrom"},
        {"--help=yes", {"--help=yes"}, nullDevice, pipe, pipe, 2, "", "kestrom: option '--help' takes no value"},
        {"--help to a full disk", {"--help"}, nullDevice, fullDevice, pipe, 1, "", "kestrom: cannot write"},
        {"--version to a full disk", {"--version"}, nullDevice, fullDevice, pipe, 1, "", "kestrom: cannot write"},
        {"--help with output closed", {"--help"}, nullDevice, closed, pipe, 1, "", "kestrom: cannot write"},
        {"one two", {"one", "two"}, nullDevice, pipe, pipe, 2, "", "kestrom: unexpected argument 'one'\nusage: kestrom"},
        {"input from /dev/null", {}, nullDevice, terminal, pipe, 2, "", "must be a terminal"},
        {"input from a file", {}, file, terminal, terminal, 2, "", "must be a terminal"},
        {"input closed", {}, closed, terminal, terminal, 2, "", "must be a terminal"},
        {"output to a pipe", {}, terminal, pipe, pipe, 2, "", "must be a terminal"},
        {"output closed", {}, terminal, closed, terminal, 2, "", "must be a terminal"},
        {"neither a terminal", {}, nullDevice, pipe, pipe, 2, "", "must be a terminal"},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(run.name);
        Outcome result = runDirectly(run.arguments, run.input, run.output, run.errors);
        EXPECT_EQ(result.status, run.status);
        EXPECT_NE(result.output.find(run.expectedOutput), std::string::npos) << result.output;
        EXPECT_NE(result.errors.find(run.expectedErrors), std::string::npos) << result.errors;
        if (run.status != 0) {
            EXPECT_EQ(result.output, "") << "a refusal writes to standard error only";
            EXPECT_EQ(result.onTerminal.find('\033'), std::string::npos) << "escape sequences went to the terminal";
        }
        EXPECT_TRUE(result.terminalModesKept);
    }
}

}  // namespace
