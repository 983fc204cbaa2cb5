// SPDX-License-Identifier: GPL-2.0-or-later
// The box-drawing characters of code page 866 that the game's frames are made of, named as
// Unicode names them: single and double lines, their corners and junctions.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/cp866.h"

namespace box_glyphs_detail {
void notOneCharacter();  // not constexpr: calling it at compile time fails the build
}

// The code of a one-character code page 866 text.
consteval std::uint8_t glyphCode(std::string_view oneCharacter) {
    if (oneCharacter.size() != 1) box_glyphs_detail::notOneCharacter();
    return static_cast<std::uint8_t>(oneCharacter[0]);
}

inline constexpr std::uint8_t singleHorizontal = glyphCode("─"_cp866);
inline constexpr std::uint8_t singleVertical = glyphCode("│"_cp866);
inline constexpr std::uint8_t singleDownAndRight = glyphCode("┌"_cp866);
inline constexpr std::uint8_t singleDownAndLeft = glyphCode("┐"_cp866);
inline constexpr std::uint8_t singleUpAndRight = glyphCode("└"_cp866);
inline constexpr std::uint8_t singleUpAndLeft = glyphCode("┘"_cp866);
inline constexpr std::uint8_t singleVerticalAndRight = glyphCode("├"_cp866);
inline constexpr std::uint8_t singleVerticalAndLeft = glyphCode("┤"_cp866);
inline constexpr std::uint8_t singleDownAndHorizontal = glyphCode("┬"_cp866);
inline constexpr std::uint8_t singleVerticalAndHorizontal = glyphCode("┼"_cp866);

inline constexpr std::uint8_t doubleHorizontal = glyphCode("═"_cp866);
inline constexpr std::uint8_t doubleVertical = glyphCode("║"_cp866);
inline constexpr std::uint8_t doubleDownAndRight = glyphCode("╔"_cp866);
inline constexpr std::uint8_t doubleDownAndLeft = glyphCode("╗"_cp866);
inline constexpr std::uint8_t doubleUpAndRight = glyphCode("╚"_cp866);
inline constexpr std::uint8_t doubleUpAndLeft = glyphCode("╝"_cp866);

// Where a single line meets a double one: a double vertical with a single line to its right or
// left, a double horizontal with a single line from above.
inline constexpr std::uint8_t doubleVerticalSingleRight = glyphCode("╟"_cp866);
inline constexpr std::uint8_t doubleVerticalSingleLeft = glyphCode("╢"_cp866);
inline constexpr std::uint8_t doubleHorizontalSingleUp = glyphCode("╧"_cp866);
