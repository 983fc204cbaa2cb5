// SPDX-License-Identifier: GPL-2.0-or-later
// The program-wide state every part of the game reads and writes, the reel symbol type and the
// outcome codes. All fields start zero or empty.
#pragma once

#include <cstdint>
#include <string>

#include "platform/short_string.h"
#include "platform/text_file.h"

// One reel position: "$" or the one-character string of code 1 to 6 (faces and card suits).
using Symbol = ShortString<255>;

// Outcome codes of a round: 0 three "$", 1-6 three of glyph k, 10 two "$", 11-16 a pair of
// glyph k - 10, 20 one "$", 21-26 one "$" and a pair of glyph k - 20, 100 nothing won.
inline constexpr std::int16_t outcomeThreeDollars = 0;
inline constexpr std::int16_t outcomeTwoDollars = 10;
inline constexpr std::int16_t outcomeOneDollar = 20;
inline constexpr std::int16_t outcomeNothing = 100;

// The wins with fewer than three alike: two "$" (10), a pair (11-16), one "$" (20) and one "$"
// with a pair (21-26). The round greets them with a rising sweep; three of a kind has its siren.
constexpr bool isLesserWin(std::int16_t outcome) { return outcome > 9 && outcome < 50; }

inline constexpr int playerNameLength = 16;

struct GameState {
    std::int32_t money = 0;
    std::int32_t bet = 0;
    std::int16_t outcome = 0;
    std::uint16_t soundEnabled = 0;
    Symbol reel1, reel2, reel3;
    std::uint8_t playerName[playerNameLength] = {};  // positions 1-16 at indices 0-15; 0 = empty
    ShortString<255> betText;
    ShortString<255> fileName;
    std::uint8_t lastKey = 0;
    std::uint16_t savedX = 0, savedY = 0;
    std::string foundPath;  // a host path; empty when the search found nothing
    TextFile dataFile;
    ShortString<3> fieldText;
};

extern GameState gameState;

// Back to program start (closing dataFile).
void resetGameState();
