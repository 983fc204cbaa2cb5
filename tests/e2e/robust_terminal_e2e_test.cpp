// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal host under rough handling: a window too small at start, resizes in the middle of a
// spin, the common terminal types, and pastes of thousands of characters at the prompts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tmux_harness.h"
#include "tmux_steps.h"
#include "utf8_cells.h"

namespace {

// Waits for the round to end and checks that the purse follows the result shown.
void expectRoundSettled(TmuxGame& game) {
    ASSERT_TRUE(game.waitFor([&] { return resultLit(game); }, 10s)) << "no result label lit";
    long expected = 9900;
    if (game.cell(35, 21).foreground == 10) {
        std::optional<long> amount = numberAt(game, 35, 23);
        ASSERT_TRUE(amount.has_value()) << game.text(35, 23, 10);
        expected += *amount;
    }
    EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == expected; }))
        << "purse " << purseShown(game).value_or(-1) << ", expected " << expected;
}

// The next bet line takes a stake of 1 (typed during the announcement, it waits for it).
void expectAnotherRound(TmuxGame& game) {
    std::optional<long> before = purseShown(game);
    ASSERT_TRUE(before.has_value());
    game.sendText("1");
    ASSERT_TRUE(game.waitForText(43, 7, "1 "));
    game.sendKeys("Enter");
    EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == *before - 1; })) << "the next stake was not taken";
}

TEST(RobustTerminal, StartedTooSmallWaitsThenPlaysWhenEnlarged) {
    TmuxGame game({}, {}, 60, 20);
    ASSERT_TRUE(game.waitFor([&] { return screenShows(game, "80 x 25"); }, 10s)) << "no notice in a 60 x 20 window";
    EXPECT_FALSE(screenShows(game, "Ваше имя")) << "the game drew into a window too small for it";
    game.sendText("Ира");  // typed while the game waits for room

    game.resize(80, 25);
    ASSERT_TRUE(game.waitForText(32, 19, "Ваше имя : Ира", 10s)) << "the name typed while small was lost";
    EXPECT_EQ(game.text(27, 2, 23), "Ardenvolke  Zemru  1997");
    EXPECT_EQ(game.cell(1, 1).glyph, "╔");
    EXPECT_FALSE(screenShows(game, "80 x 25"));
    game.sendKeys("Enter");
    ASSERT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000", 10s));
    ASSERT_NO_FATAL_FAILURE(startSpin(game));
    ASSERT_NO_FATAL_FAILURE(expectRoundSettled(game));
}

TEST(RobustTerminal, ResizedDuringASpinTheRoundCompletes) {
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
    ASSERT_NO_FATAL_FAILURE(startSpin(game));
    game.resize(70, 20);
    ASSERT_TRUE(game.waitFor([&] { return screenShows(game, "80 x 25"); })) << "no notice while too small";
    game.resize(100, 30);  // centred: the game stands at columns 11-90, rows 3-27
    ASSERT_NO_FATAL_FAILURE(expectRoundSettled(game));
    EXPECT_EQ(game.cell(1, 1).glyph, "╔");
    EXPECT_EQ(game.cell(80, 24).glyph, "╝");
    EXPECT_EQ(game.text(27, 2, 23), "Ardenvolke  Zemru  1997");
    ASSERT_NO_FATAL_FAILURE(expectAnotherRound(game));
}

// The glyphs and Cyrillic read right, and every cell of them stands out from its background.
TEST(RobustTerminal, CommonTerminalTypesShowTheCabinetLegibly) {
    struct Expected {
        int column, row;
        const char* text;
    };
    const Expected texts[] = {
        {1, 1, "╔═══"}, {77, 24, "═══╝"}, {27, 2, "Ardenvolke  Zemru  1997"}, {31, 5, "Ваши деньги-10000"},
        {34, 7, "Ставка -"}, {32, 19, "Ваше имя : Иван"}, {3, 25, "F1"}, {75, 25, "♫ ♫"},
    };
    for (const char* terminal : {"xterm", "xterm-256color", "screen"}) {
        SCOPED_TRACE(terminal);
        TmuxGame game({std::string("TERM=") + terminal});
        ASSERT_TRUE(game.waitForText(32, 19, "Ваше имя : ", 10s));
        game.sendText("Иван");
        game.sendKeys("Enter");
        ASSERT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000", 10s)) << "the cabinet did not come up";
        auto screen = game.screenCells();
        for (const Expected& expected : texts) {
            std::string shown;
            for (int column = expected.column; shown.size() < std::strlen(expected.text); ++column) {
                const ScreenCell& cell = screen[expected.row - 1][column - 1];
                shown += cell.glyph;
                if (cell.glyph != " ") {
                    EXPECT_NE(cell.foreground, cell.background) << "illegible at " << column << "," << expected.row;
                }
            }
            EXPECT_EQ(shown, expected.text) << "at " << expected.column << "," << expected.row;
        }
        EXPECT_EQ(screen[9][2].background, 1) << "the cabinet is not on blue";
        EXPECT_EQ(screen[24][5].background, 7) << "the key bar is not light grey";
    }
}

// The unit's characters repeated until there are this many.
std::string pasteOf(std::string_view unit, std::size_t characters) {
    std::vector<std::string> unitCharacters = charactersOf(unit);
    std::string text;
    for (std::size_t count = 0; count < characters; ++count) text += unitCharacters[count % unitCharacters.size()];
    return text;
}

// Peak memory grows by less than this over a paste (ncursesw and the key buffer are fixed-size).
constexpr long pasteMemoryLimitKb = 1024;

const std::string blankMessageLine(30, ' ');

// A paste of ten thousand characters at a prompt: the prompt keeps what fits, the game's memory
// does not grow with the paste, and the game goes on from the prompt as after typing. The
// keyboard buffer holds 32 keys and drops what comes while it is full, so most of a paste is
// lost by design; the first characters always arrive.
struct PasteCase {
    const char* prompt;
    std::function<void(TmuxGame&)> open;  // brings the prompt up
    std::string_view unit;                // pasted over and over, up to 10000 characters
    int column, row;
    std::string kept;                     // what the prompt shows at (column, row) after the paste
    std::function<void(TmuxGame&)> goOn;  // the game going on from the prompt
};

void PrintTo(const PasteCase& paste, std::ostream* os) { *os << paste.prompt; }

// The game's first key opens the sound device (about 1 MB of SDL's threads and buffers): at the
// name prompt a key is typed and erased, and the device seen open (its thread), before the paste,
// so that the paste's figure is the paste's alone.
void typeTheFirstKey(TmuxGame& game) {
    std::optional<long> threads = game.processValue("status", "Threads");
    ASSERT_TRUE(threads);
    game.sendText("x");
    ASSERT_TRUE(game.waitForText(43, 19, "x"));
    game.sendKeys("BSpace");
    ASSERT_TRUE(game.waitForText(43, 19, " "));
    ASSERT_TRUE(game.waitFor([&] { return game.processValue("status", "Threads").value_or(0) > *threads; }))
        << "the sound device did not open";
}

void openFileNamePrompt(TmuxGame& game, std::string_view commandKey) {
    game.sendKeys(commandKey);
    ASSERT_TRUE(game.waitForText(31, 17, "Введите имя файла : "));
}

// Digits typed after the paste make a stake the bet line takes.
void expectAStakeTaken(TmuxGame& game) {
    EXPECT_EQ(purseShown(game), 10000) << "the paste started a round";
    game.sendText("100");
    ASSERT_TRUE(game.waitForText(43, 7, "100 "));
    game.sendKeys("Enter");
    EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == 9900; })) << "the bet line took no stake after the paste";
}

const PasteCase pasteCases[] = {
    {"name",
     [](TmuxGame& game) {
         ASSERT_TRUE(game.waitForText(32, 19, "Ваше имя : ", 10s));
         ASSERT_NO_FATAL_FAILURE(typeTheFirstKey(game));
     },
     "Иван Петров ivan ", 43, 19, "Иван Петров ivan",
     [](TmuxGame& game) {
         game.sendKeys("BSpace");
         EXPECT_TRUE(game.waitForText(43, 19, "Иван Петров iva ")) << "Backspace after the paste";
         game.sendKeys("Enter");
         EXPECT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000", 10s)) << "the game did not go on after the paste";
         EXPECT_EQ(game.text(32, 19, 27), "Ваше имя : Иван Петров iva ");
     }},
    // Digits and letters that are no command keys.
    {"stake", reachStakePrompt, "9876543210 abcxyz ёжик ", 43, 7, "987654 ",
     [](TmuxGame& game) {
         for (int i = 0; i < 6; ++i) game.sendKeys("BSpace");
         ASSERT_TRUE(game.waitForText(43, 7, "      ")) << game.text(43, 7, 8);
         expectAStakeTaken(game);
     }},
    // The first eight characters are a file name with a blank in it: Enter saves under them; the
    // same paste at the load's prompt ends on Esc.
    {"file name",
     [](TmuxGame& game) {
         ASSERT_NO_FATAL_FAILURE(reachStakePrompt(game));
         ASSERT_NO_FATAL_FAILURE(openFileNamePrompt(game, "F2"));
     },
     "Запись 42 ", 51, 17, "Запись 4  ",
     [](TmuxGame& game) {
         game.sendKeys("Enter");
         std::filesystem::path saved = std::filesystem::path(game.directory()) / "Запись 4.sav";
         ASSERT_TRUE(game.waitFor([&] { return std::filesystem::exists(saved); })) << "Enter did not save";
         EXPECT_EQ(std::filesystem::file_size(saved), 71u);
         EXPECT_TRUE(game.waitForText(31, 17, blankMessageLine));
         ASSERT_NO_FATAL_FAILURE(openFileNamePrompt(game, "F3"));
         ASSERT_TRUE(game.paste(pasteOf("Запись 42 ", 10000))) << "the second paste did not reach the game";
         EXPECT_TRUE(game.waitForText(51, 17, "Запись 4  ")) << game.text(51, 17, 10);
         game.sendKeys("Escape");
         EXPECT_TRUE(game.waitForText(31, 17, blankMessageLine)) << "Esc did not cancel: " << game.text(31, 17, 30);
         expectAStakeTaken(game);
     }},
};

class Paste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Paste, KeepsWhatThePromptHoldsAndTheGameGoesOn) {
    const PasteCase& paste = GetParam();
    TmuxGame game;
    ASSERT_NO_FATAL_FAILURE(paste.open(game));
    std::optional<long> peakBefore = game.processValue("status", "VmHWM");
    ASSERT_TRUE(peakBefore);
    std::string text = pasteOf(paste.unit, 10000);
    ASSERT_TRUE(game.paste(text)) << "the paste did not reach the game";
    EXPECT_TRUE(game.waitForText(paste.column, paste.row, paste.kept))
        << game.text(paste.column, paste.row, cellsOf(paste.kept) + 2);
    std::optional<long> peakAfter = game.processValue("status", "VmHWM");
    ASSERT_TRUE(peakAfter);
    std::cout << paste.prompt << " prompt paste of " << text.size() << " bytes: VmHWM " << *peakBefore << " kB -> "
              << *peakAfter << " kB\n";
    EXPECT_LT(*peakAfter - *peakBefore, pasteMemoryLimitKb);
    paste.goOn(game);
}

INSTANTIATE_TEST_SUITE_P(AtEachPrompt, Paste, ::testing::ValuesIn(pasteCases), [](const auto& info) {
    std::string name;
    for (char c : std::string(info.param.prompt)) name += c == ' ' ? '_' : c;
    return name;
});

}  // namespace
