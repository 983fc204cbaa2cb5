// SPDX-License-Identifier: GPL-2.0-or-later
// The help as a player meets it: F1 in the real game, started in a fresh directory, finds the help
// built beside the executable, shows every page of the help text as it is laid out in the source,
// and after the last Enter the cabinet is back as it was, with the stake typed before F1.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tmux_harness.h"
#include "tmux_steps.h"
#include "utf8_cells.h"

namespace {

using Page = std::vector<std::string>;  // rows 5-14, each 75 characters of UTF-8

// Pads a UTF-8 row with blanks to 75 characters.
std::string padded(std::string row) {
    return row + std::string(static_cast<std::size_t>(75 - cellsOf(row)), ' ');
}

// The pages of the help text: its lines are the rows, a line holding a form feed ends a page.
std::vector<Page> helpPages() {
    std::ifstream in(KESTROM_HELP_SOURCE, std::ios::binary);
    std::vector<Page> pages(1);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "\f") {
            pages.emplace_back();
            continue;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        pages.back().push_back(padded(line));
    }
    for (Page& page : pages) page.resize(10, std::string(75, ' '));
    return pages;
}

bool pageShown(TmuxGame& game, const Page& page) {
    if (game.text(33, 4, 13) != "С П Р А В К А" || game.text(26, 15, 28) != "Для пpодолжения нажмите ввод")
        return false;
    for (int row = 5; row <= 14; ++row) {
        if (game.text(3, row, 75) != page[row - 5]) return false;
    }
    return true;
}

std::string upperField(TmuxGame& game) {
    std::ostringstream text;
    for (int row = 4; row <= 15; ++row) text << game.text(1, row, 80) << "\n";
    return text.str();
}

// Glyph and background of every cell, and the foreground of every cell that shows a glyph.
bool sameScreen(const std::vector<std::vector<ScreenCell>>& a, const std::vector<std::vector<ScreenCell>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t row = 0; row < a.size(); ++row) {
        if (a[row].size() != b[row].size()) return false;
        for (std::size_t column = 0; column < a[row].size(); ++column) {
            const ScreenCell &x = a[row][column], &y = b[row][column];
            if (x.glyph != y.glyph || x.background != y.background) return false;
            if (x.glyph != " " && x.foreground != y.foreground) return false;
        }
    }
    return true;
}

TEST(HelpOnScreen, F1PagesThroughTheShippedHelpAndGivesTheCabinetBack) {
    std::vector<Page> pages = helpPages();
    ASSERT_GT(pages.size(), 1u);
    TmuxGame game;
    reachStakePrompt(game);
    game.sendText("12");
    ASSERT_TRUE(game.waitForText(43, 7, "12"));
    std::vector<std::vector<ScreenCell>> before = game.screenCells();

    game.sendKeys("F1");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        ASSERT_TRUE(game.waitFor([&] { return pageShown(game, pages[i]); }))
            << "page " << i + 1 << " of " << pages.size() << " not shown; the screen:\n" << upperField(game);
        EXPECT_EQ(game.cell(3, 5).background, 1);
        EXPECT_EQ(game.cell(26, 15).foreground, 13);
        game.sendKeys("Enter");
    }

    EXPECT_TRUE(game.waitFor([&] { return sameScreen(game.screenCells(), before); }))
        << "the cabinet is not as before F1:\n" << upperField(game);
    game.sendText("3");
    EXPECT_TRUE(game.waitForText(43, 7, "123"));
}

}  // namespace
