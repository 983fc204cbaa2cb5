// SPDX-License-Identifier: GPL-2.0-or-later
// Rounds of the real game in tmux: the reel window with three symbols, the purse paid as those
// symbols earn, and the legend with the round's entry lit.
#include <gtest/gtest.h>

#include <string>

#include "payout_legend_entries.h"
#include "reference_payout.h"
#include "tmux_harness.h"
#include "tmux_steps.h"
#include "utf8_cells.h"

namespace {

// The draw value a reel's glyph stands for: 0 for "$", 1-6 for ☺☻♥♦♣♠; -1 for anything else.
int drawValueOf(const std::string& glyph) {
    const char* symbols[] = {"$", "☺", "☻", "♥", "♦", "♣", "♠"};
    for (int value = 0; value < 7; ++value)
        if (glyph == symbols[value]) return value;
    return -1;
}

bool amountShown(TmuxGame& game) {
    return game.text(35, 23, 11).find('$') != std::string::npos || game.text(50, 23, 8).find('$') != std::string::npos;
}

TEST(ReelsRound, spinsPaysAndLightsTheLegendAsTheSymbolsSay) {
    TmuxGame game;
    reachStakePrompt(game);
    long purse = 10000;

    for (long stake : {100, 250, 7}) {
        SCOPED_TRACE("stake " + std::to_string(stake));
        game.sendText(std::to_string(stake));
        game.sendKeys("Enter");
        // The result area is blanked when the round starts and shows an amount when it ends.
        ASSERT_TRUE(game.waitFor([&] { return !amountShown(game); }));
        ASSERT_TRUE(game.waitFor([&] { return amountShown(game); }, 15s));

        std::string reels[] = {game.cell(38, 10).glyph, game.cell(40, 10).glyph, game.cell(42, 10).glyph};
        int values[3];
        for (int i = 0; i < 3; ++i) {
            values[i] = drawValueOf(reels[i]);
            ASSERT_GE(values[i], 0) << "reel " << i + 1 << " shows " << reels[i];
        }
        EXPECT_EQ(game.text(36, 9, 9), "╔═══════╗");
        EXPECT_EQ(game.text(36, 10, 9), "║ " + reels[0] + " " + reels[1] + " " + reels[2] + " ║");
        EXPECT_EQ(game.text(36, 11, 9), "╚═══════╝");
        EXPECT_EQ(game.cell(38, 10).foreground, 10);

        int code = referenceCode(values[0], values[1], values[2]);
        long payout = static_cast<long>(referencePayout(code, stake));
        purse = purse - stake + payout;
        EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == purse; }))
            << "purse shows " << purseShown(game).value_or(-1);
        if (code != 100) {
            EXPECT_EQ(game.text(35, 23, 11).rfind(std::to_string(payout) + "$", 0), 0u);
        }

        // The lit entry blinks, so each entry is read at a moment it shows.
        for (const LegendEntry& entry : legendEntries()) {
            int colour = entry.code == code ? 10 : 11;
            EXPECT_TRUE(game.waitFor([&] {
                return game.text(entry.column, entry.row, cellsOf(entry.text)) == entry.text &&
                       game.cell(entry.column, entry.row).foreground == colour &&
                       game.cell(entry.column + cellsOf(entry.text) - 1, entry.row).foreground == colour;
            })) << entry.text << " for code " << code;
            if (entry.code == code) {
                EXPECT_TRUE(game.blinks(entry.column, entry.row)) << entry.text;
            }
        }
    }
}

}  // namespace
