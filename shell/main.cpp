// SPDX-License-Identifier: GPL-2.0-or-later
// The program entry: the command line, then the host, then the game. The same for every real
// host; the build names the program and where it is played.
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "cabinet/screen_reader.h"
#include "platform/host.h"
#include "platform/host_texts.h"
#include "platform/language.h"
#include "shell/game.h"
#include "shell/program_start.h"
#include "texts/game_texts.h"
#include "texts/size_notice.h"

namespace {

constexpr const char* usage = "usage: " KESTROM_PROGRAM " [-h | --help | -V | --version]\n";

constexpr const char* help =
    KESTROM_PROGRAM " " KESTROM_VERSION " - a one-armed bandit " KESTROM_PLAYED_IN ".\n"
    "\n"
    "Type your name and press Enter; then type a stake and press Enter to spin.\n"
    "F1 help, F2 save, F3 load, F4 sound on/off, F10 leave the game.\n"
    "The game ends when the purse is empty (exit code 1).\n"
    "\n"
    "  -h, --help     print this summary and exit\n"
    "  -V, --version  print the version and exit\n";

constexpr option longOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

[[noreturn]] void refuseCommandLine(const std::string& problem) {
    std::fprintf(stderr, KESTROM_PROGRAM ": %s\n%s", problem.c_str(), usage);
    std::exit(2);
}

// What getopt_long stopped at, in the words the user typed.
std::string optionProblem(char** argv) {
    std::string_view given = argv[optind - 1];
    if (optopt == 0) return "unknown option '" + std::string(given.substr(0, given.find('='))) + "'";
    if (given.starts_with("--")) return "option '" + std::string(given.substr(0, given.find('='))) + "' takes no value";
    return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
}

// Writes the answer to an option and exits 0; an answer that cannot be written whole (a full disk,
// a closed standard output) exits 1 with the reason on standard error.
[[noreturn]] void answer(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
        std::fprintf(stderr, KESTROM_PROGRAM ": cannot write to standard output: %s\n", std::strerror(errno));
        std::exit(1);
    }
    std::exit(0);
}

// Answers -h and -V; refuses anything else but no arguments at all.
void readCommandLine(int argc, char** argv) {
    opterr = 0;  // the messages below name the option as typed
    for (int option; (option = getopt_long(argc, argv, "hV", longOptions, nullptr)) != -1;) {
        switch (option) {
        case 'h':
            answer(std::string(usage) + help);
        case 'V':
            answer(KESTROM_PROGRAM " " KESTROM_VERSION "\n");
        default:
            refuseCommandLine(optionProblem(argv));
        }
    }
    if (optind < argc) refuseCommandLine(std::string("unexpected argument '") + argv[optind] + "'");
}

}  // namespace

int main(int argc, char** argv) {
    readCommandLine(argc, argv);
    resetGameRecords();
    hostStart();
    useCatalogues(programCatalogueDirectory());
    lookUpGameTexts();
    setSizeNoticeText(sizeNotice);
    startScreenReader();
    try {
        runGame();
    } catch (const std::exception& error) {
        hostExit(70, std::string(KESTROM_PROGRAM ": internal error: ") + error.what() + "\n");
    }
}
