// SPDX-License-Identifier: GPL-2.0-or-later
// The places of the cabinet that several parts of the game write to, 1-based (column, row).
#pragma once

#include <cstdint>
#include <string_view>

#include "console/screen_write.h"

// The upper field inside the cabinet's frame, columns 2-79, rows 4-15, which the help viewer
// takes over.
inline constexpr std::uint8_t upperFieldLeft = 2;
inline constexpr std::uint8_t upperFieldTop = 4;
inline constexpr std::uint8_t upperFieldRight = 79;
inline constexpr std::uint8_t upperFieldBottom = 15;

// The purse box, columns 30-50, rows 4-8: the money line on row 5, the stake line on row 7.
inline constexpr std::uint8_t purseBoxLeft = 30;
inline constexpr std::uint8_t purseBoxRight = 50;
inline constexpr Place moneyLine{31, 5};
inline constexpr Place moneyDigits{43, 5};  // the purse's first digit
inline constexpr Place stakeLine{34, 7};
inline constexpr Place stakeField{43, 7};  // the stake's first digit

// The message box, columns 31-60, rows 17-23: the message line, the name line with its label
// and the name behind it, the win and loss labels, and under each label its amount line of 11
// cells with the amount from its fourth cell.
inline constexpr Place messageLine{31, 17};
inline constexpr Place nameLine{31, 19};
inline constexpr Place namePromptPlace{32, 19};
inline constexpr Place nameField{43, 19};
inline constexpr Place winLabelPlace{32, 21};
inline constexpr Place lossLabelPlace{47, 21};
inline constexpr Place winAmountLine{32, 23};
inline constexpr Place lossAmountLine{47, 23};
inline constexpr Place winAmountPlace{35, 23};
inline constexpr Place lossAmountPlace{50, 23};
// A whole line of the message box in blanks.
inline constexpr std::string_view messageBoxBlankLine = "                              ";
static_assert(messageBoxBlankLine.size() == 30);

// The two "$" emblems, left and right of the purse box: the offsets drawEmblem takes.
inline constexpr std::int16_t leftEmblemDx = 7;
inline constexpr std::int16_t rightEmblemDx = 58;
inline constexpr std::int16_t emblemsDy = -1;

// The key bar on the last row, with the sound indicator at columns 75-77.
inline constexpr std::uint8_t keyBarRow = 25;
inline constexpr Place soundIndicator{75, keyBarRow};
