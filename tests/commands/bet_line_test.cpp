// SPDX-License-Identifier: GPL-2.0-or-later
// The bet line on the headless host: its key table, the six-digit guard, Backspace by cursor
// column, Enter, the sound switch and the exit question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/bet_line.h"
#include "console/text_page.h"
#include "fresh_game.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "hosts/headless/headless_host.h"

namespace {

// A sentinel that typed digits can't produce, since they carry no sign. Finding it in
// gameState.bet afterwards proves that no bet was stored.
constexpr std::int32_t untouchedBet = -4242;

// The screen as the round loop leaves it for the bet line: white-on-blue blanks, the stake label
// on row 7, the cursor at (43,7) in light green on blue.
void prepareBetLine() {
    // The reset comes first because it would undo the values set after it. Sound starts at 1 so
    // that an unintended F4 would show up as 0.
    resetGame();
    gameState.soundEnabled = 1;
    gameState.bet = untouchedBet;
    pageTextColor(15);
    pageTextBackground(1);
    // Clearing uses the current colours, so white on blue has to be set before it and the light
    // green only afterwards.
    pageClearWindow();
    pageTextColor(10);
    pageGotoXY(34, 7);
    writeText("Ставка -       "_cp866);
    // The label with its trailing blanks is 15 characters and fills columns 34 to 48, so the
    // cursor must be brought back to 43, the first column of the stake field.
    pageGotoXY(43, 7);
}

struct Key {
    std::uint8_t code;
    bool extended = false;  // 0, then code as the scan code
};

// An extended key reaches the program as two codes, a plain one as a single code, so the two kinds
// need different script calls.
void script(const std::vector<Key>& keys) {
    for (const Key& key : keys) {
        if (key.extended)
            scriptExtendedKey(key.code);
        else
            scriptKey(key.code);
    }
}

// One plain key per byte, so this suits ASCII only; a Cyrillic literal in UTF-8 would become two
// keys per letter.
std::vector<Key> text(std::string_view keys) {
    std::vector<Key> result;
    for (char c : keys) result.push_back({static_cast<std::uint8_t>(c)});
    return result;
}

// Takes the left side by value and appends to that copy, so chains such as text("12") + ... +
// text("5") keep the typing order.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Key backspace{8};
const Key enter{13};
const Key escape{27};
// Holds for F1 to F10 only, whose scan codes are 59 to 68: F4 gives 62, F10 gives 68. The codes
// 133 and 134 for F11 and F12 don't follow this formula, so the table writes them out.
Key functionKey(int n) { return {static_cast<std::uint8_t>(58 + n), true}; }

// GoogleTest finds this overload through the argument's namespace when it prints a parameter. The
// code is widened to int because a std::uint8_t would be printed as a character.
void PrintTo(const Key& key, std::ostream* os) { *os << (key.extended ? "0 then " : "") << int(key.code); }

// One row of the key table: the keys and the state expected once they are used up or Enter has
// ended the line. The column is 43 plus the length of betText, and the field is one cell wider
// than six digits, so a seventh digit left at column 49 would be noticed.
struct KeyCase {
    const char* name;
    std::vector<Key> keys;
    bool endsOnEnter;
    std::string betText;
    int cursorColumn;
    std::string field;  // columns 43-49 of row 7
    std::int32_t bet;   // untouchedBet when no Enter came
};

// The ignored characters sit beside the accepted ones: '/' and ':' enclose the digits (47 and 58
// around 48 to 57), ':' and '?' enclose the codes of F1 to F4 (59 to 62), and 'd' is the small
// form of F10's 'D'. In the last row scan code 50 equals the character '2', so the key types a 2.
const KeyCase keyCases[] = {
    {"EnterAlone", {enter}, true, "", 43, "       ", 0},
    {"LeadingZeros", text("007") + std::vector{enter}, true, "007", 46, "007    ", 7},
    {"SixDigits", text("999999") + std::vector{enter}, true, "999999", 49, "999999 ", 999999},
    {"SeventhDigitErasedAtOnce", text("1234567"), false, "123456", 49, "123456 ", untouchedBet},
    {"SeventhThenBackspaceErasesTheSixth", text("1234567") + std::vector{backspace}, false, "12345", 48,
     "12345  ", untouchedBet},
    {"SeventhThenEnterBetsTheSix", text("1234567") + std::vector{enter}, true, "123456", 49, "123456 ", 123456},
    {"BackspaceAtColumn43", {backspace}, false, "", 43, "       ", untouchedBet},
    {"TwoDigitsThreeBackspaces", text("12") + std::vector{backspace, backspace, backspace}, false, "", 43,
     "       ", untouchedBet},
    {"BackspaceThenTypeOn", text("12") + std::vector{backspace} + text("5"), false, "15", 45, "15     ",
     untouchedBet},
    {"IgnoredKeys",
     text("aZd ?/:") + std::vector<Key>{{27}, {9}, {72, true}, {75, true}, {77, true}, {80, true}, {71, true},
                                       {83, true}, functionKey(5), functionKey(6), functionKey(7), functionKey(8),
                                       functionKey(9), {133, true}, {134, true}},
     false, "", 43, "       ", untouchedBet},
    {"ExtendedKeyWithADigitsScanCodeTypesIt", {{50, true}}, false, "2", 44, "2      ", untouchedBet},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class BetLineKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BetLineKeys, KeyTable) {
    const KeyCase& c = GetParam();
    prepareBetLine();
    script(c.keys);
    // Without Enter, enterBet keeps asking for keys until the script runs out, and runProgram then
    // stops it. With Enter it returns by itself. Neither way is a program exit, so the code stays
    // -1.
    ProgramExit end = runProgram([] { enterBet({}); });
    EXPECT_EQ(end.scriptExhausted, !c.endsOnEnter);
    EXPECT_EQ(end.code, -1);
    EXPECT_EQ(std::string(gameState.betText.view()), c.betText);
    EXPECT_EQ(pageWhereX(), c.cursorColumn);
    EXPECT_EQ(pageWhereY(), 7);
    EXPECT_EQ(screenText(43, 7, 7), c.field);
    EXPECT_EQ(gameState.bet, c.bet);
    EXPECT_EQ(screenText(34, 7, 9), "Ставка - ");  // Backspace never reaches the label
    // Only cells holding a digit have their colour checked. The field text is plain ASCII, so
    // column - 43 indexes it directly.
    for (int column = 43; column <= 49; ++column) {
        if (c.field[column - 43] != ' ') {
            EXPECT_EQ(attributeAt(column, 7), 0x1A) << column;
        }
    }
    EXPECT_EQ(gameState.soundEnabled, 1);                   // no stray F4
    EXPECT_EQ(screenText(31, 17, 30), std::string(30, ' '));  // no stray F10
}

INSTANTIATE_TEST_SUITE_P(Cases, BetLineKeys, ::testing::ValuesIn(keyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// F1, F2, F3 and the plain characters with their codes call the help viewer, the save and the
// load, which first keep the bet line's position.
class BetLineCommands : public ::testing::TestWithParam<Key> {};

// The script ends right after the command key, so the run stops while the command waits for input
// and the saved position can be read. Two digits from column 43 put it at 45.
TEST_P(BetLineCommands, CallTheCommandAtTheBetLinesPosition) {
    prepareBetLine();
    script(text("12") + std::vector{GetParam()});
    runProgram([] { enterBet({}); });
    EXPECT_EQ(gameState.savedX, 45);
    EXPECT_EQ(gameState.savedY, 7);
}

// The plain characters have the same codes as the scan codes: ';', '<' and '=' are 59 to 61 like
// F1 to F3, and 'D' is 68 like F10.
INSTANTIATE_TEST_SUITE_P(Keys, BetLineCommands,
                         ::testing::Values(functionKey(1), functionKey(2), functionKey(3), Key{';'}, Key{'<'},
                                           Key{'='}, functionKey(10), Key{'D'}));

// The saved column is still the 0 of the reset; a command called after "12" would have left 45.
TEST(BetLine, KeysThatAreNoCommandsLeaveTheSavedPosition) {
    prepareBetLine();
    script(text("12:?d") + std::vector{functionKey(5)});
    runProgram([] { enterBet({}); });
    EXPECT_EQ(gameState.savedX, 0);
}

// Every digit follows a return from a command, so 1234 comes out only if the typed text, the
// cursor and the colour all survive each one. The first Enter closes the help, and only the last
// one places the bet.
TEST(BetLine, HelpSaveAndLoadHandTheBetLineBackWhereTheTypingGoesOn) {
    prepareBetLine();
    // Each command is closed the way a player closes it: Enter after the help, Esc at the prompts.
    script(text("1") + std::vector{functionKey(1), enter} + text("2") + std::vector{functionKey(2), escape} +
           text("3") + std::vector{functionKey(3), escape} + text("4") + std::vector{enter});
    ProgramExit end = runProgram([] { enterBet({}); });
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_EQ(gameState.bet, 1234);
    EXPECT_EQ(screenText(43, 7, 5), "1234 ");
    for (int column = 43; column <= 46; ++column) EXPECT_EQ(attributeAt(column, 7), 0x1A) << column;
}

// The character '>' is 62, F4's scan code. The cabinet isn't drawn here and the cells are already
// blank, so it is the attribute 0x7B, light cyan on light grey, that proves the switch wrote them.
TEST(BetLine, SoundSwitchOffBlanksTheIndicatorOnLightGrey) {
    prepareBetLine();
    script(text("1>"));
    runProgram([] { enterBet({}); });
    EXPECT_EQ(gameState.soundEnabled, 0);
    for (int column = 75; column <= 77; ++column) {
        EXPECT_EQ(characterAt(column, 25), ' ') << column;
        EXPECT_EQ(attributeAt(column, 25), 0x7B) << column;
    }
    // The switch draws in row 25 with other colours, so the cursor and the light green must be
    // back for the next digit.
    EXPECT_EQ(pageWhereX(), 44);
    EXPECT_EQ(pageWhereY(), 7);
    EXPECT_EQ(consoleAttribute(), 0x1A);
}

// Between the two notes (code 14) the middle cell holds code 0, not a space, though both look
// blank. 0x7E is yellow on light grey.
TEST(BetLine, SecondSoundSwitchBringsTheNotesBackAndTheTypingGoesOn) {
    prepareBetLine();
    script(text("1") + std::vector{functionKey(4)} + text("2") + std::vector{functionKey(4)} + text("3"));
    runProgram([] { enterBet({}); });
    EXPECT_EQ(gameState.soundEnabled, 1);
    EXPECT_EQ(characterAt(75, 25), 14);
    EXPECT_EQ(characterAt(76, 25), 0);
    EXPECT_EQ(characterAt(77, 25), 14);
    for (int column = 75; column <= 77; ++column) EXPECT_EQ(attributeAt(column, 25), 0x7E) << column;
    EXPECT_EQ(screenText(43, 7, 4), "123 ");
    for (int column = 43; column <= 45; ++column) EXPECT_EQ(attributeAt(column, 7), 0x1A) << column;
    EXPECT_EQ(std::string(gameState.betText.view()), "123");
}

// Fills columns 31 to 60 so that leftovers would show, then restores the colour and cursor that
// enterBet starts from.
void fillMessageLine() {
    pageTextColor(12);
    pageGotoXY(31, 17);
    writeText(std::string(30, 'x'));
    pageTextColor(10);
    pageGotoXY(43, 7);
}

// The question takes 28 cells, so the last two of the 30 would still hold 'x' if the line weren't
// cleared first. 0x9E is the blink bit 0x80, blue background 0x10 and yellow 0x0E.
TEST(BetLine, ExitQuestionBlinksYellowOnTheClearedMessageLine) {
    prepareBetLine();
    fillMessageLine();
    script(text("12D"));
    ProgramExit end = runProgram([] { enterBet({}); });
    EXPECT_TRUE(end.scriptExhausted);  // waiting for the answer
    EXPECT_EQ(screenText(31, 17, 30), " Вы действительно выходите ?  ");
    for (int column = 31; column <= 60; ++column) EXPECT_EQ(attributeAt(column, 17), 0x9E) << column;
}

// The 0 is used up as the answer and doesn't reach the stake: "12", then "03", gives "123" and not
// "1203".
TEST(BetLine, ExitQuestionAnsweredNoHidesItAndTheTypingGoesOn) {
    prepareBetLine();
    script(text("12") + std::vector{functionKey(10)} + text("03"));
    runProgram([] { enterBet({}); });
    EXPECT_EQ(screenText(31, 17, 28), " Вы действительно выходите ?");  // still there, blue on blue
    for (int column = 31; column <= 58; ++column) EXPECT_EQ(attributeAt(column, 17), 0x11) << column;
    EXPECT_EQ(screenText(43, 7, 4), "123 ");
    EXPECT_EQ(attributeAt(45, 7), 0x1A);
    EXPECT_EQ(std::string(gameState.betText.view()), "123");
    EXPECT_EQ(pageWhereX(), 46);
}

struct ExitAnswer {
    const char* name;
    std::vector<Key> keys;
};

void PrintTo(const ExitAnswer& answer, std::ostream* os) { *os << answer.name; }

class BetLineExit : public ::testing::TestWithParam<ExitAnswer> {};

// Here the run ends through the program's own exit, so the script isn't reported as exhausted and
// the code is 1 instead of -1. 0x07 is light grey on black, with no blue left in any cell.
TEST_P(BetLineExit, AnyAnswerButZeroClearsTheScreenAndExitsWithCode1) {
    prepareBetLine();
    script(text("12") + std::vector{functionKey(10)} + GetParam().keys);
    ProgramExit end = runProgram([] { enterBet({}); });
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_EQ(end.code, 1);
    for (int row = 1; row <= 25; ++row) {
        // ASSERT stops at the first wrong cell, where EXPECT could report up to 2000 of them twice
        // over.
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(characterAt(column, row), ' ') << column << "," << row;
            ASSERT_EQ(attributeAt(column, row), 0x07) << column << "," << row;
        }
    }
    EXPECT_EQ(pageWhereX(), 1);
    EXPECT_EQ(pageWhereY(), 1);
}

// In SecondF10 the key's leading code 0 is the answer. It differs from the character '0', which is
// 48, so it counts as a yes.
INSTANTIATE_TEST_SUITE_P(Answers, BetLineExit,
                         ::testing::Values(ExitAnswer{"One", text("1")}, ExitAnswer{"Enter", {enter}},
                                           ExitAnswer{"Escape", {{27}}}, ExitAnswer{"Letter", text("n")},
                                           ExitAnswer{"SecondF10", {functionKey(10)}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
