// Every way out of the game leaves the terminal as it found it: Ctrl-C at any moment, signals,
// fatal errors, game over and a confirmed exit (the cleared screen shown last); and the command
// line and a missing terminal, UTF-8 locale or cursor addressing are refused clearly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tmux_harness.h"
#include "tmux_steps.h"

namespace {

enum class Moment { nameEntry, stakePrompt, spin };

TEST(FoundationExit, CtrlCEndsTheGameWith255AtAnyMoment) {
    for (Moment moment : {Moment::nameEntry, Moment::stakePrompt, Moment::spin}) {
        SCOPED_TRACE(static_cast<int>(moment));
        TmuxGame game;
        if (moment == Moment::nameEntry) {
            ASSERT_TRUE(game.waitForText(32, 19, "Ваше имя : ", 10s));
        } else {
            ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
        }
        if (moment == Moment::spin) {
            game.sendText("1");
            game.sendKeys("Enter");
            ASSERT_TRUE(game.waitForText(36, 9, "╔═══════╗")) << "no spin";
        }
        game.sendKeys("C-c");
        EXPECT_EQ(game.waitForExit(3s), 255);
        EXPECT_TRUE(screenShows(game, "^C"));
        EXPECT_TRUE(game.terminalIntact());
    }
}

TEST(FoundationExit, SignalsRestoreTheTerminal) {
    struct Case {
        int signal;
        int status;  // as the shell reports it
    } cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP},   {SIGINT, 255},
                 {SIGSEGV, 128 + SIGSEGV}, {SIGABRT, 128 + SIGABRT}, {SIGUSR1, 128 + SIGUSR1},
                 {SIGUSR2, 128 + SIGUSR2}, {SIGALRM, 128 + SIGALRM}, {SIGVTALRM, 128 + SIGVTALRM},
                 {SIGPROF, 128 + SIGPROF}, {SIGRTMIN + 1, 128 + SIGRTMIN + 1}};
    for (const Case& signalCase : cases) {
        SCOPED_TRACE(strsignal(signalCase.signal));
        TmuxGame game;
        ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
        int pid = game.processId();
        ASSERT_GT(pid, 0);
        kill(pid, signalCase.signal);
        EXPECT_EQ(game.waitForExit(3s), signalCase.status);
        EXPECT_TRUE(game.terminalIntact());
    }
}

// A broken pipe or a file grown too large is reported by the write that failed: the game goes on.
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
        const char* environment;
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
    };
    for (const Case& refusal : cases) {
        SCOPED_TRACE(refusal.environment);
        TmuxGame game({refusal.environment});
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
TEST(FoundationExit, TheClearedScreenIsWhatThePlayerSeesLast) {
    struct Case {
        const char* terminal;
        bool alternateScreen;
    } cases[] = {{"TERM=tmux-256color", true}, {"TERM=linux", false}, {"TERM=vt100", false}};
    for (const Case& terminal : cases) {
        for (Ending ending : {Ending::gameOver, Ending::confirmedExit}) {
            SCOPED_TRACE(std::string(terminal.terminal) + (ending == Ending::gameOver ? ", game over" : ", exit"));
            TmuxGame game({terminal.terminal}, {}, 80, 25, {}, {.redirections = "", .alternateScreen = false});
            ASSERT_NO_FATAL_FAILURE(endTheGame(game, ending));
            std::string shown = paneText(game);
            EXPECT_EQ(shown.find_first_not_of(' '), std::string::npos) << shown;
            if (terminal.alternateScreen) {
                EXPECT_EQ(game.cell(40, 12).background, 0) << "the last screen shown was not the black one";
            } else {
                EXPECT_EQ(game.cursorPosition(), std::make_pair(0, 0));
            }
            EXPECT_TRUE(game.terminalModesAsBefore());
        }
    }
}

struct Outcome {
    int status = -1;
    std::string output, errors;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t length; (length = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(length));
    return text;
}

// Runs kestrom with standard error on a pipe, and standard input and output each on a
// pseudo-terminal when asked, else on /dev/null and a pipe.
Outcome runDirectly(std::vector<std::string> arguments, bool inputIsTerminal, bool outputIsTerminal) {
    int output[2], errors[2];
    if (pipe(output) != 0 || pipe(errors) != 0) return {};
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    int input = inputIsTerminal ? terminal : open("/dev/null", O_RDONLY);
    pid_t child = fork();
    if (child == 0) {
        dup2(input, 0);
        dup2(outputIsTerminal ? terminal : output[1], 1);
        dup2(errors[1], 2);
        std::vector<char*> argv{const_cast<char*>(kestromBinary())};
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    close(errors[1]);
    if (input != terminal) close(input);
    close(terminal);
    Outcome outcome;
    outcome.output = readAll(output[0]);
    outcome.errors = readAll(errors[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(output[0]);
    close(errors[0]);
    close(master);
    return outcome;
}

TEST(FoundationExit, CommandLineAndMissingTerminal) {
    struct Case {
        std::vector<std::string> arguments;
        bool inputIsTerminal, outputIsTerminal;
        int status;
        const char* output;  // expected in standard output
        const char* errors;  // expected in standard error
    } cases[] = {
        {{"--help"}, false, false, 0, "usage: kestrom", ""},
        {{"--version"}, false, false, 0, "kestrom ", ""},
        {{"-h"}, false, false, 0, "usage: kestrom", ""},
        {{"-V"}, false, false, 0, "kestrom ", ""},
        {{"--bogus"}, false, false, 2, "", "kestrom: unknown option '--bogus'\nusage: kestrom"},
        {{"--bogus=1"}, false, false, 2, "", "kestrom: unknown option '--bogus'\n"},
        {{"-x"}, false, false, 2, "", "kestrom: unknown option '-x'\nusage: kestrom"},
        {{"--help=yes"}, false, false, 2, "", "kestrom: option '--help' takes no value"},
        {{"one", "two"}, false, false, 2, "", "kestrom: unexpected argument 'one'\nusage: kestrom"},
        {{}, false, true, 2, "", "must be a terminal"},  // input redirected
        {{}, true, false, 2, "", "must be a terminal"},  // output redirected
        {{}, false, false, 2, "", "must be a terminal"},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(run.arguments.empty() ? "(no arguments)" : run.arguments[0]);
        Outcome result = runDirectly(run.arguments, run.inputIsTerminal, run.outputIsTerminal);
        EXPECT_EQ(result.status, run.status);
        EXPECT_NE(result.output.find(run.output), std::string::npos) << result.output;
        EXPECT_NE(result.errors.find(run.errors), std::string::npos) << result.errors;
        if (run.status != 0) {
            EXPECT_EQ(result.output, "") << "a refusal writes to standard error only";
        }
    }
}

}  // namespace
