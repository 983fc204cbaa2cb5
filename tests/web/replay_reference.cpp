// SPDX-License-Identifier: GPL-2.0-or-later
// A replay played on the headless host, as the reference the page's replays are checked against:
// prints, as one JSON object, the screen (cells and attributes) with the replay's time at each
// round's end and at the end, the tone log and how the game ended.
// Usage: replay_reference FILE HELP_DIRECTORY CATALOGUE_DIRECTORY
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "fresh_game.h"
#include "hosts/headless/headless_host.h"
#include "platform/language.h"
#include "platform/replay.h"
#include "platform/replay_file.h"
#include "platform/video.h"
#include "shell/game.h"
#include "texts/game_texts.h"

namespace {

std::ostringstream rounds;

// Every cell's character and attribute, two hex digits each, row by row.
std::string screenCells() {
    std::string cells;
    char digits[5];
    for (int row = 1; row <= videoRows; ++row) {
        for (int column = 1; column <= videoColumns; ++column) {
            std::snprintf(digits, sizeof digits, "%02x%02x", characterAt(column, row), attributeAt(column, row));
            cells += digits;
        }
    }
    return cells;
}

std::string screenJson(const char* label, int value) {
    return std::string("{\"") + label + "\":" + std::to_string(value) + ",\"time\":" + std::to_string(replayNow()) +
           ",\"cells\":\"" + screenCells() + "\"}";
}

void keepRound(int round) { rounds << (rounds.tellp() > 0 ? "," : "") << screenJson("round", round); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: replay_reference FILE HELP_DIRECTORY CATALOGUE_DIRECTORY\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ReplayOrError read = readReplay(text);
    if (!read.replay) {
        std::cerr << argv[1] << ": " << read.error << "\n";
        return 2;
    }
    if (::chdir(argv[2]) != 0) {
        std::perror(argv[2]);
        return 2;
    }
    resetGame();
    if (read.replay->language != "ru") {
        useCatalogues(argv[3]);
        chooseLanguage(read.replay->language);
        lookUpGameTexts();
    }
    setRoundEndHook(keepRound);
    startPlayback(*read.replay, replayAsFastAsPossible);
    int code = runProgram(runGame).code;
    std::cout << "{\"exit\":" << code << ",\"rounds\":[" << rounds.str() << "],\"end\":" << screenJson("round", -1)
              << ",\"tones\":[";
    const char* separator = "";
    for (const ToneEvent& tone : toneLog()) {
        std::cout << separator << "[" << tone.time << "," << tone.hz << "]";
        separator = ",";
    }
    std::cout << "]}\n";
}
