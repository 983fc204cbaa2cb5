// A paste of ten thousand characters at the file-name prompt of the real game: the first eight
// are kept, the game's memory does not grow with the paste, and the prompt still ends on Enter
// (the save is written under those eight) or Esc, after which the bet line takes a stake. The
// keyboard buffer holds 32 keys and drops what comes while it is full, so most of a paste is lost
// by design; the first eight characters always arrive. Pasted glyphs of control codes press
// no key.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "tmux_harness.h"
#include "tmux_steps.h"

namespace {

const std::string blankLine(30, ' ');
// Ten characters, the first eight a file name with a blank in it.
const std::string pasteUnit = "Запись 42 ";
constexpr int pasteUnits = 1000;
constexpr long memoryGrowthLimitKb = 1024;  // ncursesw and the key buffer are fixed-size

// Opens the prompt with the command key and pastes; true once the game has read the whole paste.
bool pasteAtThePrompt(TmuxGame& game, std::string_view commandKey, const std::string& paste) {
    game.sendKeys(commandKey);
    return game.waitForText(31, 17, "Введите имя файла : ") && game.paste(paste);
}

TEST(SavedGamesPaste, TenThousandCharactersAtTheFileNamePromptKeepEightAndTheGameGoesOn) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    std::string paste;
    for (int i = 0; i < pasteUnits; ++i) paste += pasteUnit;
    std::optional<long> peakBefore = game.processValue("status", "VmHWM");
    ASSERT_TRUE(peakBefore);

    ASSERT_TRUE(pasteAtThePrompt(game, "F2", paste)) << "the paste did not reach the game";
    EXPECT_TRUE(game.waitForText(51, 17, "Запись 4  ")) << game.text(51, 17, 10);
    game.sendKeys("Enter");
    std::filesystem::path saved = std::filesystem::path(game.directory()) / "Запись 4.sav";
    ASSERT_TRUE(game.waitFor([&] { return std::filesystem::exists(saved); })) << "Enter did not save";
    EXPECT_EQ(std::filesystem::file_size(saved), 71u);
    EXPECT_TRUE(game.waitForText(31, 17, blankLine));

    ASSERT_TRUE(pasteAtThePrompt(game, "F3", paste)) << "the second paste did not reach the game";
    EXPECT_TRUE(game.waitForText(51, 17, "Запись 4  ")) << game.text(51, 17, 10);
    game.sendKeys("Escape");
    EXPECT_TRUE(game.waitForText(31, 17, blankLine)) << "Esc did not cancel: " << game.text(31, 17, 30);

    std::optional<long> peakAfter = game.processValue("status", "VmHWM");
    ASSERT_TRUE(peakAfter);
    std::cout << "two file-name prompt pastes of " << paste.size() << " bytes: VmHWM " << *peakBefore << " kB -> "
              << *peakAfter << " kB\n";
    EXPECT_LT(*peakAfter - *peakBefore, memoryGrowthLimitKb);

    EXPECT_EQ(purseShown(game), 10000) << "the paste changed the purse";
    game.sendText("100");
    ASSERT_TRUE(game.waitForText(43, 7, "100 "));
    game.sendKeys("Enter");
    EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == 9900; })) << "the bet line took no stake after the pastes";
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
