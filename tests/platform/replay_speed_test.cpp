// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/replay_speed.h"

// The one rule of the command line's --speed and the page's ?speed=.
TEST(ReplaySpeed, MaxOrADecimalNumberFromATenthToAHundred) {
    // The optional left empty means the text is refused.
    struct Case {
        std::string_view text;
        std::optional<double> speed;
    };
    // Each limit is paired with a near miss: 0.1 and 100 pass, 0.09 and 100.01 do not. Forms that
    // a general number parser such as strtod accepts, like "1e1", "inf" or " 1", must be refused
    // too.
    const Case cases[] = {
        {"max", replayAsFastAsPossible},
        {"1", 1.0},
        {"0.1", 0.1},
        {"0.10", 0.1},
        {"2.5", 2.5},
        {".5", 0.5},
        {"100", 100.0},
        {"100.0", 100.0},
        {"0.09", std::nullopt},
        {"0", std::nullopt},
        {"100.01", std::nullopt},
        {"1000", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1e1", std::nullopt},
        {"1,5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"MAX", std::nullopt},
        {"0x10", std::nullopt},
    };
    // Optionals compare exactly, so "0.10" has to give the same double as the literal 0.1.
    for (const Case& c : cases) EXPECT_EQ(parseReplaySpeed(c.text), c.speed) << '"' << c.text << '"';
}
