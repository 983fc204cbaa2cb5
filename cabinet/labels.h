// SPDX-License-Identifier: GPL-2.0-or-later
// The fixed texts of the cabinet that the round, the name entry and the commands write again.
#pragma once

#include <string_view>

#include "texts/game_texts.h"

// The result labels of the message box: win at (32,21), loss at (47,21).
inline constexpr GameText winLabel = "   Победа"_text;
inline constexpr GameText lossLabel = "  Пpоигpыш"_text;

// The label of the name line, at columns 32-42 of row 19; the name follows from column 43.
inline constexpr GameText namePrompt = "Ваше имя : "_text;

// The prompt of the message line for the name of a saved game; the name follows it.
inline constexpr GameText fileNamePrompt = "Введите имя файла : "_text;
static_assert(fileNamePrompt.russianCells() == 20);

// The questions of the message line: F10's, and the save's before it overwrites a file; "0"
// answers no, any other key yes.
inline constexpr GameText exitQuestion = " Вы действительно выходите ?"_text;
inline constexpr GameText overwriteQuestion = "...пеpеписать 1/да,0/нет."_text;
static_assert(exitQuestion.russianCells() == 28 && overwriteQuestion.russianCells() == 25);

// The sound indicator in its sound-on form at columns 75-77 of the key bar: two notes around a
// code-0 cell, yellow on light grey.
inline constexpr std::string_view soundIndicatorOn{"\x0E\x00\x0E", 3};
