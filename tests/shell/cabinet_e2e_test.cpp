// SPDX-License-Identifier: GPL-2.0-or-later
// The real game in an 80 x 25 tmux pane before the first key: the cabinet with the name prompt,
// character for character and in its colours, against the golden screen of the language the
// locale chooses, kept beside this test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locales.h"
#include "screen_cell_match.h"
#include "screen_rows.h"
#include "temp_directory.h"
#include "tmux_harness.h"
#include "utf8_cells.h"

namespace {

int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Every cell that differs from the golden screen. A blank's foreground is invisible and not
// compared; a blinking cell may be caught in its hidden phase, a blank (or its glyph in the
// background colour).
std::vector<std::string> differences(const ScreenRows& golden, const std::vector<std::vector<ScreenCell>>& screen) {
    std::vector<std::string> found;
    for (int row = 0; row < 25; ++row) {
        std::vector<std::string> glyphs = charactersOf(golden.text[row]);
        for (int column = 0; column < 80; ++column) {
            const std::string& glyph = glyphs[column];
            int foreground = hexDigit(golden.foreground[row][column]);
            int background = hexDigit(golden.background[row][column]);
            bool blinking = golden.blink[row][column] == '*';
            const ScreenCell& cell = screen[row][column];
            if (!cellShows(cell, glyph, foreground, background, blinking))
                found.push_back("(" + std::to_string(column + 1) + "," + std::to_string(row + 1) + ") expected " +
                                cellInWords(glyph, foreground, background) + ", shown " +
                                cellInWords(cell.glyph, cell.foreground, cell.background));
        }
    }
    return found;
}

// The language the locale variables choose, and the golden screen of that language.
struct Edition {
    const char* name;
    std::vector<std::string> environment;  // beside LANG=C.UTF-8
    const char* golden;
    const char* locale = nullptr;  // language_TERRITORY of LANG (tests/support/locales.h)
};

void PrintTo(const Edition& edition, std::ostream* os) { *os << edition.name; }

class CabinetOnScreen : public ::testing::TestWithParam<Edition> {};

TEST_P(CabinetOnScreen, BeforeAnyKeyTheCabinetMatchesTheGoldenScreen) {
    const Edition& edition = GetParam();
    std::vector<std::string> environment = edition.environment;
    TempDirectory locales;
    if (edition.locale) {
        auto chosen = localeEnvironment(edition.locale, locales.path);
        if (!chosen) GTEST_SKIP() << "no locale " << edition.locale << " here, nor its sources (Debian's locales)";
        environment.insert(environment.end(), chosen->begin(), chosen->end());
    }
    ScreenRows golden = readScreenRows(std::string(GOLDEN_DIRECTORY) + "/" + edition.golden);
    ASSERT_EQ(golden.text.size(), 25u);
    for (const std::string& row : golden.text) ASSERT_EQ(cellsOf(row), 80);
    ASSERT_EQ(golden.foreground.size(), 25u);
    ASSERT_EQ(golden.background.size(), 25u);
    ASSERT_EQ(golden.blink.size(), 25u);

    TmuxGame game(environment);
    std::vector<std::string> lastDifferences;
    bool matches = game.waitFor([&] {
        auto screen = game.screenCells();
        if (screen.size() < 25 || screen[0].size() < 80) return false;
        lastDifferences = differences(golden, screen);
        return lastDifferences.empty();
    });
    std::string report;
    for (std::size_t i = 0; i < lastDifferences.size() && i < 40; ++i) report += lastDifferences[i] + "\n";
    EXPECT_TRUE(matches) << lastDifferences.size() << " cells differ:\n" << report;
}

INSTANTIATE_TEST_SUITE_P(
    Editions, CabinetOnScreen,
    ::testing::Values(Edition{"Russian", {}, "cabinet_start.golden"},
                      Edition{"RussianListedBeforeEnglish", {"LANGUAGE=ru:en"}, "cabinet_start.golden"},
                      Edition{"EnglishByLanguage", {"LANGUAGE=en"}, "cabinet_start.en.golden"},
                      Edition{"EnglishForAllCategories", {"LC_ALL=C.UTF-8", "LANGUAGE=en_GB:en"}, "cabinet_start.en.golden"},
                      Edition{"EnglishByLang", {}, "cabinet_start.en.golden", "en_US"},
                      Edition{"RussianByLang", {}, "cabinet_start.golden", "ru_RU"},
                      Edition{"UkrainianWithoutCatalogue", {"LANGUAGE=uk"}, "cabinet_start.golden"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NamePromptOnScreen, BlinksWhileItWaitsAndStopsOnEnter) {
    TmuxGame game;
    ASSERT_TRUE(game.waitForText(56, 25, "Выход"));
    EXPECT_TRUE(game.blinks(32, 19));
    EXPECT_TRUE(game.blinks(41, 19));
    EXPECT_FALSE(game.blinks(63, 17, 1s));  // a steady heading, for contrast
    game.sendText("Иван");
    ASSERT_TRUE(game.waitForText(43, 19, "Иван"));
    EXPECT_TRUE(game.blinks(32, 19));  // still waiting
    game.sendKeys("Enter");
    ASSERT_TRUE(game.waitForText(31, 5, "Ваши деньги-10000"));
    EXPECT_EQ(game.text(32, 19, 15), "Ваше имя : Иван");
    EXPECT_FALSE(game.blinks(32, 19, 1s));
    EXPECT_EQ(game.cell(32, 19).foreground, 14);
    EXPECT_EQ(game.cell(43, 19).foreground, 14);
}

}  // namespace
