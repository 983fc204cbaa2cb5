// SPDX-License-Identifier: GPL-2.0-or-later
// The program entry: the command line, then the host, then the game. The same for every real
// host; the build names the program and where it is played.
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "cabinet/screen_reader.h"
#include "platform/host.h"
#include "platform/host_texts.h"
#include "platform/language.h"
#include "shell/game.h"
#include "shell/program_start.h"
#include "platform/replay_runs.h"
#include "platform/replay_speed.h"
#include "texts/game_texts.h"
#include "texts/size_notice.h"

namespace {

// clang-format off
constexpr const char* usage =
    "usage: " KESTROM_PROGRAM " [-h | --help | -V | --version]\n"
    "       " KESTROM_PROGRAM " --record FILE\n"
    "       " KESTROM_PROGRAM " --replay FILE [--speed N|max | --pictures DIR]\n";

constexpr const char* help =
    KESTROM_PROGRAM " " KESTROM_VERSION " - a one-armed bandit " KESTROM_PLAYED_IN ".\n"
    "\n"
    "Type your name and press Enter; then type a stake and press Enter to spin.\n"
    "F1 help, F2 save, F3 load, F4 sound on/off, F10 leave the game.\n"
    "The game ends when the purse is empty (exit code 1).\n"
    "\n"
    "  -h, --help        print this summary and exit\n"
    "  -V, --version     print the version and exit\n"
    "  --record FILE     record the game into FILE as a replay, each round as it ends\n"
    "  --replay FILE     play the replay in FILE back (Space pauses, any other key leaves)\n"
    "  --speed N|max     at N times its pace (0.1 to 100; silent but at 1), or as fast as it goes\n"
    "  --pictures DIR    play the replay with no screen, writing the screen at each round's end\n"
    "                    into DIR as round-0001.png ..., and the last as last.png\n";
// clang-format on

enum ReplayOption : int { recordOption = 256, replayOption, speedOption, picturesOption };

constexpr option longOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"record", required_argument, nullptr, recordOption},
    {"replay", required_argument, nullptr, replayOption},
    {"speed", required_argument, nullptr, speedOption},
    {"pictures", required_argument, nullptr, picturesOption},
    {nullptr, 0, nullptr, 0},
};

struct CommandLine {
    std::optional<std::string> record, replay, pictures;
    std::optional<double> speed;
};

[[noreturn]] void refuseCommandLine(const std::string& problem) {
    std::fprintf(stderr, KESTROM_PROGRAM ": %s\n%s", problem.c_str(), usage);
    std::exit(2);
}

// What getopt_long stopped at, in the words the user typed.
std::string optionProblem(char** argv, int option) {
    std::string_view given = argv[optind - 1];
    if (option == ':') return "option '" + std::string(given) + "' needs a value";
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

// The replay options that go together: --speed and --pictures only with --replay, --record without it.
void checkReplayOptions(const CommandLine& line) {
    if (line.record && line.replay) refuseCommandLine("--record and --replay cannot go together");
    if ((line.speed || line.pictures) && !line.replay)
        refuseCommandLine(std::string(line.speed ? "--speed" : "--pictures") + " goes with --replay");
    if (line.speed && line.pictures) refuseCommandLine("--pictures plays as fast as it goes: no --speed with it");
}

// Answers -h and -V; takes the replay options; refuses anything else.
CommandLine readCommandLine(int argc, char** argv) {
    opterr = 0;  // the messages below name the option as typed
    CommandLine line;
    for (int option; (option = getopt_long(argc, argv, ":hV", longOptions, nullptr)) != -1;) {
        switch (option) {
        case 'h': answer(std::string(usage) + help);
        case 'V': answer(KESTROM_PROGRAM " " KESTROM_VERSION "\n");
        case recordOption: line.record = optarg; break;
        case replayOption: line.replay = optarg; break;
        case picturesOption: line.pictures = optarg; break;
        case speedOption:
            line.speed = parseReplaySpeed(optarg);
            if (!line.speed) refuseCommandLine("--speed takes " + std::string(replaySpeedRule));
            break;
        default: refuseCommandLine(optionProblem(argv, option));
        }
    }
    if (optind < argc) refuseCommandLine(std::string("unexpected argument '") + argv[optind] + "'");
    checkReplayOptions(line);
    return line;
}

// The replay asked for, before the host takes the screen; false when the game needs no host at
// all (a replay turned into pictures).
bool startReplays(const CommandLine& line) {
    if (line.record) recordInto(*line.record, KESTROM_VERSION);
    if (line.pictures) {
        turnReplayIntoPictures(*line.replay, *line.pictures);
        return false;
    }
    if (line.replay) playReplayFile(*line.replay, line.speed.value_or(1));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line = readCommandLine(argc, argv);
    resetGameRecords();
    if (startReplays(line)) hostStart();
    useCatalogues(programCatalogueDirectory());
    useReplayedLanguage();
    lookUpGameTexts();
    setSizeNoticeText(sizeNotice);
    startScreenReader();
    try {
        runGame();
    } catch (const std::exception& error) {
        hostExit(70, std::string(KESTROM_PROGRAM ": internal error: ") + error.what() + "\n");
    }
}
