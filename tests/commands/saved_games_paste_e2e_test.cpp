// SPDX-License-Identifier: GPL-2.0-or-later
// Pasted glyphs of control codes at the file-name prompt of the real game press no key. (A paste
// of thousands of characters at each prompt is tested with the terminal's rough handling.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tmux_harness.h"
#include "tmux_steps.h"

namespace {

// Opens the prompt with the command key and pastes; true once the game has read the whole paste.
bool pasteAtThePrompt(TmuxGame& game, std::string_view commandKey, const std::string& paste) {
    game.sendKeys(commandKey);
    return game.waitForText(31, 17, "Введите имя файла : ") && game.paste(paste);
}

// The glyphs that code page 866 shows for Enter, Esc and Backspace are dropped when typed: a
// pasted name holding them stays at its prompt, whole but for them.
TEST(SavedGamesPaste, GlyphsOfEnterEscAndBackspaceInAPastePressNoKey) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    ASSERT_TRUE(pasteAtThePrompt(game, "F2", "Иг♪р←а◘01")) << "the paste did not reach the game";
    EXPECT_TRUE(game.waitForText(51, 17, "Игра01   ")) << game.text(51, 17, 10);
    EXPECT_TRUE(game.waitForText(31, 17, "Введите имя файла : ")) << "the prompt ended";  // it blinks
    game.sendKeys("Enter");
    EXPECT_TRUE(game.waitFor([&] { return std::filesystem::exists(std::filesystem::path(game.directory()) / "Игра01.sav"); }))
        << "Enter did not save under the name without the glyphs";
}

}  // namespace
