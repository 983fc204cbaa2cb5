// The real game in an 80 x 25 tmux pane before the first key: the cabinet with the name prompt,
// character for character and in its colours, against the golden screen kept beside this test.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tmux_harness.h"

namespace {

// The golden screen: 25 rows of text, then a hex digit per cell for the foreground, one for the
// background, and "*" for the cells that blink.
struct GoldenScreen {
    std::vector<std::vector<std::string>> glyphs;
    std::vector<std::string> foreground, background, blink;
};

std::vector<std::string> splitGlyphs(const std::string& line) {
    std::vector<std::string> glyphs;
    for (std::size_t pos = 0; pos < line.size();) {
        unsigned char lead = static_cast<unsigned char>(line[pos]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        glyphs.push_back(line.substr(pos, length));
        pos += length;
    }
    return glyphs;
}

GoldenScreen loadGolden(const std::string& path) {
    std::ifstream file(path);
    std::map<std::string, std::vector<std::string>> sections;
    std::string line, section;
    while (std::getline(file, line)) {
        if (line.starts_with('[') && line.ends_with(']') && line.size() < 20)
            section = line;
        else
            sections[section].push_back(line);
    }
    GoldenScreen golden;
    for (const std::string& row : sections["[text]"]) golden.glyphs.push_back(splitGlyphs(row));
    golden.foreground = sections["[foreground]"];
    golden.background = sections["[background]"];
    golden.blink = sections["[blink]"];
    return golden;
}

int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Every cell that differs from the golden screen. A blank's foreground is invisible and not
// compared; a blinking cell may be caught in its hidden phase, a blank (or its glyph in the
// background colour).
std::vector<std::string> differences(const GoldenScreen& golden, const std::vector<std::vector<ScreenCell>>& screen) {
    std::vector<std::string> found;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            const std::string& glyph = golden.glyphs[row][column];
            int foreground = hexDigit(golden.foreground[row][column]);
            int background = hexDigit(golden.background[row][column]);
            bool blinking = golden.blink[row][column] == '*';
            const ScreenCell& cell = screen[row][column];
            bool hidden = blinking && (cell.glyph == " " || cell.foreground == cell.background);
            bool same = (cell.glyph == glyph || (blinking && cell.glyph == " ")) && cell.background == background &&
                        (glyph == " " || hidden || cell.foreground == foreground);
// GCC 12 at -O3 sees an overlapping memcpy inside std::string's operator+ that cannot happen (a
// false -Wrestrict); clang has no such warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
            if (!same)
                found.push_back("(" + std::to_string(column + 1) + "," + std::to_string(row + 1) + ") expected '" +
                                glyph + "' " + std::to_string(foreground) + " on " + std::to_string(background) +
                                ", shown '" + cell.glyph + "' " + std::to_string(cell.foreground) + " on " +
                                std::to_string(cell.background));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        }
    }
    return found;
}

TEST(CabinetOnScreen, BeforeAnyKeyTheCabinetMatchesTheGoldenScreen) {
    GoldenScreen golden = loadGolden(CABINET_GOLDEN);
    ASSERT_EQ(golden.glyphs.size(), 25u);
    for (const auto& row : golden.glyphs) ASSERT_EQ(row.size(), 80u);
    ASSERT_EQ(golden.foreground.size(), 25u);
    ASSERT_EQ(golden.background.size(), 25u);
    ASSERT_EQ(golden.blink.size(), 25u);

    TmuxGame game;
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

TEST(CabinetOnScreen, TheNamePromptBlinksWhileItWaitsAndStopsOnEnter) {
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
