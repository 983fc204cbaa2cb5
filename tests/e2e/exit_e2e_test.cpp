// Every way out of the game leaves the terminal as it found it: Ctrl-C at any moment, signals,
// fatal errors; and the command line and a missing terminal or UTF-8 locale are refused clearly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation.h"
#include "tmux_harness.h"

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
    } cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}, {SIGINT, 255},
                 {SIGSEGV, 128 + SIGSEGV}, {SIGABRT, 128 + SIGABRT}};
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

TEST(FoundationExit, RefusesATerminalItCannotUse) {
    struct Case {
        const char* environment;
        const char* message;
    } cases[] = {{"LC_ALL=C", "UTF-8"}, {"TERM=kestrom-unknown-terminal", "TERM"}};
    for (const Case& refusal : cases) {
        SCOPED_TRACE(refusal.environment);
        TmuxGame game({refusal.environment});
        EXPECT_EQ(game.waitForExit(5s), 2);
        EXPECT_TRUE(screenShows(game, refusal.message)) << "no clear message";
        EXPECT_TRUE(game.terminalIntact());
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
        {{"--bogus"}, false, false, 2, "", "usage: kestrom"},
        {{"one", "two"}, false, false, 2, "", "usage: kestrom"},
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
