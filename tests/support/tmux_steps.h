// SPDX-License-Identifier: GPL-2.0-or-later
// Steps the end-to-end tests share: getting past the name entry to the stake prompt, starting a
// spin, reading the purse from the money line, looking for a text anywhere on the pane.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "tmux_harness.h"

// Waits for the name prompt, enters an empty name and waits for the purse of 10000.
inline void reachStakePrompt(TmuxGame& game) {
    ASSERT_TRUE(game.waitForText(32, 19, "Ваше имя : ", 10s)) << "no name prompt";
    game.sendKeys("Enter");
    ASSERT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000", 10s)) << "no money line";
    ASSERT_TRUE(game.waitForText(34, 7, "Ставка -"));
}

// Waits for the cabinet, types the name (none: an empty one) and waits for the stake prompt.
inline void enterName(TmuxGame& game, std::string_view name) {
    ASSERT_TRUE(game.waitForText(56, 25, "Выход"));
    if (!name.empty()) {
        game.sendText(name);
        ASSERT_TRUE(game.waitForText(43, 19, name));
    }
    game.sendKeys("Enter");
    ASSERT_TRUE(game.waitForText(34, 7, "Ставка -"));
}

// The decimal number at (column, row) up to the first character that is not a digit.
inline std::optional<long> numberAt(TmuxGame& game, int column, int row) {
    std::string text = game.text(column, row, 10);
    std::size_t digits = text.find_first_not_of("0123456789");
    if (digits == 0 || text.empty()) return std::nullopt;
    return std::stol(text.substr(0, digits));
}

inline std::optional<long> purseShown(TmuxGame& game) {
    if (game.text(31, 5, 12) != "Ваши деньги-") return std::nullopt;
    return numberAt(game, 43, 5);
}

// A result label (Победа or Пpоигpыш) is lit.
inline bool resultLit(TmuxGame& game) { return game.cell(35, 21).foreground == 10 || game.cell(49, 21).foreground == 10; }

// Stakes 100 and waits until the reels turn, with no result shown yet.
inline void startSpin(TmuxGame& game) {
    game.sendText("100");
    ASSERT_TRUE(game.waitForText(43, 7, "100"));
    game.sendKeys("Enter");
    ASSERT_TRUE(game.waitFor([&] { return purseShown(game) == 9900; })) << "the stake was not taken";
    ASSERT_TRUE(game.waitForText(36, 9, "╔═══════╗")) << "no spin";
    ASSERT_FALSE(resultLit(game)) << "the spin was over before the test could act in it";
}

inline bool screenShows(TmuxGame& game, std::string_view text) {
    for (const std::string& line : game.screenLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}
