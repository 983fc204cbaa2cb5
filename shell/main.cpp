// The program entry: the command line, then the host, then the game.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "platform/host.h"
#include "shell/game.h"

namespace {

constexpr const char* usage = "usage: kestrom [--help | --version]\n";

constexpr const char* help =
    "kestrom " KESTROM_VERSION " - a one-armed bandit for an 80 x 25 UTF-8 terminal.\n"
    "\n"
    "Type your name and press Enter; then type a stake and press Enter to spin.\n"
    "F1 help, F2 save, F3 load, F4 sound on/off, F10 leave the game.\n"
    "The game ends when the purse is empty (exit code 1).\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
        std::fputs(help, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("kestrom " KESTROM_VERSION);
        return 0;
    }
    if (argc != 1) {
        std::fputs(usage, stderr);
        return 2;
    }
    hostStart();
    try {
        runGame();
    } catch (const std::exception& error) {
        hostExit(70, std::string("kestrom: internal error: ") + error.what() + "\n");
    }
}
