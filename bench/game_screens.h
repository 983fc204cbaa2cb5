// SPDX-License-Identifier: GPL-2.0-or-later
// What the bench reads off the game's screen: the complete cabinet at start-up, the stake field,
// the amount of a round's result; when the terminal first showed what it shows now; and the
// steps of a game every measure takes: start-up, the name, a round with a stake of 1.
#pragma once

#include <string>
#include <vector>

#include "bench/pty_program.h"

bool contains(const std::string& text, const char* part);

// The cabinet and the name prompt as start-up leaves them: frame corners, credit line, labels,
// quick help, legend, key bar.
bool cabinetShown(const ScreenModel& screen);
bool stakeDigitIs(const ScreenModel& screen, char32_t digit);
bool amountShown(const ScreenModel& screen);  // a round's result amount, with its "$"

// When the terminal first showed what it shows now: the output replayed read by read.
BenchClock::time_point firstShown(const PtyProgram& program);

// A fresh directory to play in (ends the bench when it cannot be made).
std::string playingDirectory();

// Started in the directory (with the arguments given), with the cabinet complete on the terminal.
PtyProgram startGame(const std::string& kestrom, const std::string& directory,
                     const std::vector<EnvironmentSetting>& environment, const std::vector<std::string>& arguments = {});

// Enters the name and waits for the stake prompt with the purse of 10000.
void enterName(PtyProgram& game);

struct RoundTimes {
    BenchClock::time_point entered, announced, nextPrompt;
    bool threeOfAKind = false;
};

// Enter on a typed stake, then the result announcement and the next (empty) stake prompt.
RoundTimes finishRound(PtyProgram& game);
