// SPDX-License-Identifier: GPL-2.0-or-later
// An independent reading of the payout table for the tests, by the number of "$" among the reels
// and the pair they hold: the outcome code of a combination of draw values (0 is "$", 1-6 the
// glyphs) and the amount it pays.
#pragma once

#include <cstdint>

inline int referenceCode(int reel1, int reel2, int reel3) {
    if (reel1 == reel2 && reel2 == reel3) return reel1;  // 0 for "$", k for three of glyph k
    int dollars = (reel1 == 0) + (reel2 == 0) + (reel3 == 0);
    if (dollars == 2) return 10;
    if (dollars == 1) {
        int first = reel1 == 0 ? reel2 : reel1;
        int second = reel3 == 0 ? reel2 : reel3;
        return first == second ? 20 + first : 20;
    }
    if (reel1 == reel2 || reel1 == reel3) return 10 + reel1;
    if (reel2 == reel3) return 10 + reel2;
    return 100;
}

inline std::int64_t referencePayout(int code, std::int64_t bet) {
    if (code >= 0 && code <= 6) return bet * (10 - code);
    if (code == 10) return bet * 3;
    if (code >= 11 && code <= 16) return bet / 2;
    if (code == 20) return bet;
    if (code >= 21 && code <= 26) return bet * 2;
    return 0;
}
