// SPDX-License-Identifier: GPL-2.0-or-later
// The player's name entry on the headless host: the blinking prompt, the 16 positions,
// Backspace, Enter, and characters that are stored as they come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/text_page.h"
#include "fresh_game.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "hosts/headless/headless_host.h"
#include "shell/player_name.h"

namespace {

// In a text attribute byte the low four bits are the foreground, bits 4 to 6 the background and
// bit 7 the blink: 0x1E is 14 on 1, and 0x1E + 0x80 = 0x9E is the same pair blinking.
constexpr std::uint8_t yellowOnBlue = 0x1E;
constexpr std::uint8_t blinkingYellowOnBlue = 0x9E;

// The page is cleared in colour 15 on 1, so a cell later found in colour 14 was painted by the
// name entry and not by this setup.
class PlayerName : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        pageTextColor(15);
        pageTextBackground(1);
        pageClearWindow();
        // Leftovers right of the field, which every redraw erases.
        pageGotoXY(59, 19);
        // Fills columns 59 and 60, just past the 16 name positions 43-58; a redraw stopping at 58
        // would leave them in the 29 columns read from 32.
        writeText("xx");
    }
};

// Keeps the zero codes too, so a byte left behind after the name's end fails the comparison.
std::string storedName() {
    std::string name;
    for (std::uint8_t c : gameState.playerName) name += static_cast<char>(c);
    return name;
}

// A bare literal ends at its first code 0, so a name containing one must come as a string of
// explicit length.
std::string padded(std::string_view cp866Name) {
    std::string name(cp866Name);
    name.resize(playerNameLength, '\0');
    return name;
}

TEST_F(PlayerName, ThePromptBlinksWhileTheEntryWaits) {
    // No key is scripted, so the run ends while the entry still waits, and the checks see the
    // screen of that moment.
    ProgramExit end = runProgram(enterPlayerName);
    EXPECT_TRUE(end.scriptExhausted);
    EXPECT_EQ(screenText(32, 19, 29), "Ваше имя :                   ");
    for (int column = 32; column <= 42; ++column) EXPECT_EQ(attributeAt(column, 19), blinkingYellowOnBlue) << column;
    for (int column = 43; column <= 60; ++column) EXPECT_EQ(attributeAt(column, 19), yellowOnBlue) << column;
}

TEST_F(PlayerName, EnterAtOnceLeavesAnEmptyNameUnderASteadyPrompt) {
    scriptEnter();
    ProgramExit end = runProgram(enterPlayerName);
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_EQ(storedName(), std::string(16, '\0'));
    EXPECT_EQ(screenText(32, 19, 29), "Ваше имя :                   ");
    for (int column = 32; column <= 60; ++column) EXPECT_EQ(attributeAt(column, 19), yellowOnBlue) << column;
}

TEST_F(PlayerName, CyrillicNameIsStoredInCodePage866AndStaysOnScreen) {
    scriptText("Иван"_cp866);
    scriptEnter();
    runProgram(enterPlayerName);
    // Four letters take four bytes, one each, and padding adds twelve zeros.
    EXPECT_EQ(storedName(), padded("\x88\xA2\xA0\xAD"));
    EXPECT_EQ(screenText(32, 19, 16), "Ваше имя : Иван ");
    EXPECT_EQ(attributeAt(32, 19), yellowOnBlue);
    EXPECT_EQ(attributeAt(46, 19), yellowOnBlue);
}

struct NameCase {
    const char* name;
    std::vector<int> keys;  // a key code, or minus the scan code of an extended key; no Enter
    std::string stored;              // code page 866, padded with code 0
    std::string field;               // columns 43-60 as shown
};

// The bytes are read as unsigned: a negative value would be taken for an extended key.
std::vector<int> keys(std::string_view text, std::vector<int> more = {}) {
    std::vector<int> result;
    for (unsigned char c : text) result.push_back(c);
    result.insert(result.end(), more.begin(), more.end());
    return result;
}

// An extended key arrives as code 0 and then its scan code: -59 stores 0 and 59, which is ";", and
// shows a blank before it.
const NameCase nameCases[] = {
    {"SixteenFillTheField", keys("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP  "},
    {"SeventeenthIsNotStored", keys("ABCDEFGHIJKLMNOPQ"), "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP  "},
    {"BackspaceAfterTheLimitRemovesTheSixteenth", keys("ABCDEFGHIJKLMNOPQ", {8}), padded("ABCDEFGHIJKLMNO"),
     "ABCDEFGHIJKLMNO   "},
    {"BackspaceOnAnEmptyNameChangesNothing", keys("", {8, 8, 'A'}), padded("A"), "A                 "},
    {"BackspaceRemovesTheLast", keys("Ann", {8, 'a'}), padded("Ana"), "Ana               "},
    {"FunctionKeyTakesTwoPositions", keys("", {-59}), padded(std::string("\0;", 2)), " ;                "},
    {"EscapeAndTabAreStoredAsLetters", keys("", {27, 9}), padded("\x1B\x09"), "←○                "},
    // Stored as typed; shown as "?" like every name, so that they neither ring nor move the echo.
    {"BellAndLineFeedShowAsQuestionMarks", keys("A", {7, 10, 10, 10, 10, 10, 10, 10, 'B'}), padded("A\a\n\n\n\n\n\n\nB"),
     "A????????B        "},
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class PlayerNameKeys : public ::testing::TestWithParam<NameCase> {};

// Without a final Enter the script runs out during the entry, so name and field are checked as the
// last key left them.
TEST_P(PlayerNameKeys, Limits) {
    resetGame();
    pageTextColor(15);
    pageTextBackground(1);
    pageClearWindow();
    for (int key : GetParam().keys) {
        if (key < 0)
            scriptExtendedKey(static_cast<std::uint8_t>(-key));
        else
            scriptKey(static_cast<std::uint8_t>(key));
    }
    ProgramExit end = runProgram(enterPlayerName);
    EXPECT_TRUE(end.scriptExhausted);
    EXPECT_EQ(storedName(), GetParam().stored);
    EXPECT_EQ(screenText(43, 19, 18), GetParam().field);
    EXPECT_EQ(screenText(31, 20, 30), std::string(30, ' '));  // nothing spilled onto the next row
    EXPECT_TRUE(toneLog().empty());  // nor rang
}

// GoogleTest builds test names from these, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerNameKeys, ::testing::ValuesIn(nameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
