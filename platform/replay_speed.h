// SPDX-License-Identifier: GPL-2.0-or-later
// A replay's speed as text, one rule for every host: the command line's --speed and the page's
// ?speed= take "max" or a decimal number of times the game's own pace, from 0.1 to 100.
#pragma once

#include <optional>
#include <string_view>

inline constexpr double replayAsFastAsPossible = 0;  // a speed: no pacing at all

// The speed the text names: "max" (replayAsFastAsPossible), or digits with at most one decimal
// point (no sign, blank or exponent) from 0.1 to 100; nothing for any other text.
std::optional<double> parseReplaySpeed(std::string_view text);

// What a speed must be, for the messages that refuse one.
inline constexpr std::string_view replaySpeedRule = "a number from 0.1 to 100, or max";
