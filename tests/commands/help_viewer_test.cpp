// SPDX-License-Identifier: GPL-2.0-or-later
// The help viewer on the headless host, with real help files in a temporary current directory
// and a second one on PATH: the search, the page grid, the fields, the messages, and the cabinet
// and bet line given back afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cabinet/purse_lines.h"
#include "commands/bet_line.h"
#include "commands/help_viewer.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "hosts/headless/headless_host.h"
#include "platform/language.h"
#include "tests/support/fresh_cabinet.h"
#include "tests/support/fresh_game.h"
#include "tests/support/playing_directories.h"
#include "tests/support/three_digit_fields.h"
#include "texts/game_texts.h"

namespace {

constexpr std::uint8_t lightGreenOnBlue = 0x1A;
constexpr std::uint8_t whiteOnBlue = 0x1F;
constexpr std::uint8_t lightMagentaOnBlue = 0x1D;

const std::string title = "С П Р А В К А";
const std::string prompt = "Для пpодолжения нажмите ввод";
const std::string blankRow(75, ' ');

// n characters "A" to "Z" over and over.
std::string letters(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>('A' + i % 26);
    return text;
}

// The text area row by row (columns 3-77), as UTF-8.
std::string textRow(int row) { return screenText(3, row, 75); }

class HelpViewer : public ::testing::Test {
protected:
    PlayingDirectories directories;
    const TempDirectory& current = directories.current;
    const TempDirectory& onPath = directories.onPath;

    void SetUp() override { startBetLine(); }

    // The game's screen as a round's bet line meets it: cabinet, money line, stake label, the
    // cursor at (43,7) in light green on blue.
    static void startBetLine() {
        drawFreshCabinet();
        pageHideCursor();
        gameState.money = 10000;
        pageTextColor(10);
        drawMoneyLine();
        drawStakeLine();
    }

    void helpInCurrentDirectory(const std::string& content) { current.file("kestrom.hlp", content); }

    // The viewer with this many Enters typed, looking in these fallback directories after PATH: it
    // returns (code -1) or waits at a prompt when they run out (scriptExhausted).
    static ProgramExit openHelp(int enters, const std::vector<std::string>& fallbackDirectories = {}) {
        for (int i = 0; i < enters; ++i) scriptEnter();
        return runProgram([&] { showHelp(fallbackDirectories); });
    }

    static void expectTitleAndPrompt() {
        EXPECT_EQ(screenText(33, 4, 13), title);
        EXPECT_EQ(attributeAt(33, 4), lightGreenOnBlue);
        EXPECT_EQ(screenText(26, 15, 28), prompt);
        EXPECT_EQ(attributeAt(26, 15), lightMagentaOnBlue);
    }
};

TEST_F(HelpViewer, WithoutAHelpFileOnlyTheTitleTheMessageAndThePromptAppear) {
    ProgramExit end = openHelp(0);
    EXPECT_TRUE(end.scriptExhausted);
    expectTitleAndPrompt();
    EXPECT_EQ(screenText(23, 10, 34), "Файл < kestrom.hlp > не найден !!!");
    EXPECT_EQ(attributeAt(23, 10), whiteOnBlue);
    EXPECT_EQ(gameState.foundPath, "");
    // Emblems and purse box are gone: the upper field holds the three texts alone.
    EXPECT_EQ(screenText(2, 4, 31) + screenText(46, 4, 34), std::string(65, ' '));
    for (int row = 5; row <= 14; ++row) {
        if (row != 10) {
            EXPECT_EQ(screenText(2, row, 78), std::string(78, ' ')) << row;
        }
    }
}

TEST_F(HelpViewer, AnEmptyFileShowsOneBlankWhiteCellAtTheTopLeftThenTheClosingPrompt) {
    helpInCurrentDirectory("");
    ProgramExit end = openHelp(0);
    EXPECT_TRUE(end.scriptExhausted);
    expectTitleAndPrompt();
    EXPECT_EQ(characterAt(3, 5), 0);  // the value of an empty field
    EXPECT_EQ(attributeAt(3, 5), whiteOnBlue);
    EXPECT_EQ(attributeAt(4, 5), lightGreenOnBlue);  // only cleared
    EXPECT_EQ(screenText(2, 10, 78), std::string(78, ' '));
    startBetLine();
    EXPECT_FALSE(openHelp(1).scriptExhausted) << "one Enter closes it";
}

TEST_F(HelpViewer, SevenHundredFiftyFieldsFillOnePageThenAnEmptyPageHoldsTheClosingPrompt) {
    std::string text = letters(750);
    helpInCurrentDirectory(threeDigitFields(text));
    ASSERT_TRUE(openHelp(0).scriptExhausted);
    expectTitleAndPrompt();
    for (int row = 5; row <= 14; ++row) EXPECT_EQ(textRow(row), text.substr((row - 5) * 75, 75)) << row;
    EXPECT_EQ(attributeAt(77, 14), whiteOnBlue);

    startBetLine();
    ASSERT_TRUE(openHelp(1).scriptExhausted);
    expectTitleAndPrompt();
    for (int row = 5; row <= 14; ++row) EXPECT_EQ(textRow(row), blankRow) << row;

    startBetLine();
    EXPECT_FALSE(openHelp(2).scriptExhausted);
}

// Line ends after the last field add no cell: 749 fields stay one page, closed by one Enter.
TEST_F(HelpViewer, LineEndsAtTheEndOfTheTextAddNothing) {
    for (const char* ending : {"\r\n", "\r\n\r\n", "\r", "\r\n\x1A"}) {
        SCOPED_TRACE(testing::PrintToString(ending));
        helpInCurrentDirectory(threeDigitFields(letters(749)) + ending);
        startBetLine();
        ASSERT_TRUE(openHelp(0).scriptExhausted);
        expectTitleAndPrompt();
        EXPECT_EQ(textRow(14), letters(749).substr(675) + " ");
        EXPECT_EQ(attributeAt(77, 14), lightGreenOnBlue) << "nothing was written in the 750th cell";
        startBetLine();
        EXPECT_FALSE(openHelp(1).scriptExhausted);
    }
}

TEST_F(HelpViewer, TheSevenHundredFiftyFirstFieldStandsAloneAtTheTopLeftOfTheSecondPage) {
    helpInCurrentDirectory(threeDigitFields(letters(750) + "#"));
    ASSERT_TRUE(openHelp(1).scriptExhausted);
    expectTitleAndPrompt();
    EXPECT_EQ(textRow(5), "#" + std::string(74, ' '));
    for (int row = 6; row <= 14; ++row) EXPECT_EQ(textRow(row), blankRow) << row;
    startBetLine();
    EXPECT_FALSE(openHelp(2).scriptExhausted);
}

struct FieldCase {
    const char* name;
    std::string content;
    std::string cells;  // code page 866, from (3,5) on
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class HelpViewerFields : public HelpViewer, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(HelpViewerFields, ShowAsTheirCharacterOneCellEach) {
    const FieldCase& c = GetParam();
    helpInCurrentDirectory(c.content);
    ProgramExit end = openHelp(0);
    EXPECT_TRUE(end.scriptExhausted) << "waits at the closing prompt";
    expectTitleAndPrompt();
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
        EXPECT_EQ(characterAt(3 + static_cast<int>(i), 5), static_cast<std::uint8_t>(c.cells[i])) << "cell " << i;
    }
    EXPECT_TRUE(toneLog().empty()) << "code 7 rings no bell";
}

const FieldCase fieldCases[] = {
    {"LeadingZeros", "065066", "AB"},
    {"LeadingBlank", " 65066", "AB"},
    {"Signs", "+65-65066", "A\xBF" "B"},  // -65 as its low eight bits: 191
    {"LowEightBitsOnly", "321066", "AB"},
    {"NotANumber", "6x5066", std::string("\0B", 2)},
    {"BlankAfterTheDigits", "65 066", std::string("\0B", 2)},
    {"OnlyBlanks", "   066", std::string("\0B", 2)},
    {"LoneSign", "  -066", std::string("\0B", 2)},
    {"CrLfBetweenFields", "065\r\n066", "AB"},
    {"CrLfInsideAField", "06\r\n5066", "AB"},
    {"SeveralLineEnds", "\r\n\r\n065\r\r\n066", "AB"},
    {"LfLineEndsOfAUnixEditor", "06\n5\n066\n", "AB "},
    {"EndOfTextMarkEndsTheText", "065\x1A" "066", "A "},
    {"ControlCodesShowTheirGlyphs", "007008010013066", "\x07\x08\x0A\x0D" "B"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HelpViewerFields, ::testing::ValuesIn(fieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpViewer, AControlCodeInTheLastColumnEndsTheRowLikeAnyCharacter) {
    helpInCurrentDirectory(threeDigitFields(letters(74) + "\x0D" + "B"));
    ASSERT_TRUE(openHelp(0).scriptExhausted);
    EXPECT_EQ(characterAt(77, 5), 13);
    EXPECT_EQ(textRow(6), "B" + std::string(74, ' '));
}

struct SearchCase {
    const char* name;
    std::optional<std::string> inCurrent, inPath, inFallback;  // each file's one character
    char shown;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class HelpViewerSearch : public HelpViewer, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(HelpViewerSearch, TheCurrentDirectoryThenPathThenTheFallbackDirectories) {
    const SearchCase& c = GetParam();
    TempDirectory fallback;
    if (c.inCurrent) helpInCurrentDirectory(threeDigitFields(*c.inCurrent));
    if (c.inPath) onPath.file("kestrom.hlp", threeDigitFields(*c.inPath));
    if (c.inFallback) fallback.file("kestrom.hlp", threeDigitFields(*c.inFallback));
    ASSERT_TRUE(openHelp(0, {fallback / "missing", fallback.path.string()}).scriptExhausted);
    EXPECT_EQ(characterAt(3, 5), c.shown);
    EXPECT_EQ(screenText(23, 10, 34), std::string(34, ' '));
}

const SearchCase searchCases[] = {
    {"OnlyOnPath", std::nullopt, "P", std::nullopt, 'P'},
    {"CurrentDirectoryFirst", "C", "P", "F", 'C'},
    {"PathBeforeTheFallback", std::nullopt, "P", "F", 'P'},
    {"OnlyInTheFallback", std::nullopt, std::nullopt, "F", 'F'},
};

INSTANTIATE_TEST_SUITE_P(Cases, HelpViewerSearch, ::testing::ValuesIn(searchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpViewer, AHelpFileInCapitalsIsFound) {
    current.file("KESTROM.HLP", threeDigitFields("C"));
    ASSERT_TRUE(openHelp(0).scriptExhausted);
    EXPECT_EQ(characterAt(3, 5), 'C');
    EXPECT_EQ(gameState.foundPath, "KESTROM.HLP");
}

// The help in the chosen language: its own file wherever it is found first, the Russian file
// when it has none; the title and the prompt in its words.
struct LanguageCase {
    const char* name;
    bool englishInCurrent, englishInFallback, russianInCurrent;
    char shown;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class HelpViewerInEnglish : public HelpViewer, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override {
        HelpViewer::SetUp();
        useCatalogues(BUILD_LOCALE_DIRECTORY);
        chooseLanguage("en");
        lookUpGameTexts();
    }
    void TearDown() override {
        resetGame();
        HelpViewer::TearDown();
    }
};

TEST_P(HelpViewerInEnglish, ItsOwnHelpFirstTheRussianWhenThereIsNone) {
    const LanguageCase& c = GetParam();
    TempDirectory fallback;
    if (c.englishInCurrent) current.file("kestrom.en.hlp", threeDigitFields("E"));
    if (c.englishInFallback) fallback.file("kestrom.en.hlp", threeDigitFields("F"));
    if (c.russianInCurrent) helpInCurrentDirectory(threeDigitFields("R"));
    ASSERT_TRUE(openHelp(0, {fallback.path.string()}).scriptExhausted);
    EXPECT_EQ(characterAt(3, 5), c.shown);
    EXPECT_EQ(screenText(33, 4, 13), "   H E L P   ");
    EXPECT_EQ(screenText(26, 15, 28), "  Press Enter to continue   ");
}

const LanguageCase languageCases[] = {
    {"BothInTheCurrentDirectory", true, false, true, 'E'},
    {"OnlyTheRussianHelp", false, false, true, 'R'},
    {"ItsOwnFartherThanTheRussian", false, true, true, 'F'},
    {"ItsOwnAlone", true, false, false, 'E'},
};

INSTANTIATE_TEST_SUITE_P(Cases, HelpViewerInEnglish, ::testing::ValuesIn(languageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The messages name the file the English game reads.
TEST_F(HelpViewerInEnglish, WithoutAnyHelpFileTheMessageIsInEnglish) {
    ASSERT_TRUE(openHelp(0).scriptExhausted);
    EXPECT_EQ(screenText(23, 10, 34), "File < kestrom.en.hlp > not found!");
}

TEST_F(HelpViewerInEnglish, AHelpFileThatCannotBeReadIsReportedInEnglish) {
    ASSERT_EQ(::mkfifo((current / "kestrom.en.hlp").c_str(), 0644), 0);
    ASSERT_TRUE(openHelp(0).scriptExhausted);
    EXPECT_EQ(screenText(23, 10, 36), "File < kestrom.en.hlp > unreadable! ");
}

TEST_F(HelpViewer, ADirectoryNamedLikeTheHelpFileIsNoHelpFile) {
    std::filesystem::create_directory(current / "kestrom.hlp");
    onPath.file("kestrom.hlp", threeDigitFields("P"));
    ASSERT_TRUE(openHelp(0).scriptExhausted);
    EXPECT_EQ(characterAt(3, 5), 'P');
}

TEST_F(HelpViewer, AHelpFileThatCannotBeReadIsReportedAndTheGameGoesOn) {
    // A FIFO is found by the search, and refused by the open without blocking.
    ASSERT_EQ(::mkfifo((current / "kestrom.hlp").c_str(), 0644), 0);
    ASSERT_TRUE(openHelp(0).scriptExhausted);
    expectTitleAndPrompt();
    EXPECT_EQ(screenText(23, 10, 36), "Файл < kestrom.hlp > не читается !!!");
    EXPECT_EQ(attributeAt(23, 10), whiteOnBlue);
    EXPECT_EQ(textRow(5), blankRow);

    startBetLine();
    EXPECT_EQ(openHelp(1).code, -1);
    EXPECT_EQ(gameState.dataFile.onError, FileErrors::stop) << "later file errors stop as before";
}

// A field is looked for behind a bounded run of line ends, so that a file of a few fields and
// then nothing but line ends is told apart at once rather than read to its end.
TEST_F(HelpViewer, AFieldBehindAMegabyteOfLineEndsIsNoHelpText) {
    for (const std::string& lineEnd : {std::string("\r"), std::string("\r\n")}) {
        std::string lineEnds;
        for (int i = 0; i < (1 << 20); ++i) lineEnds += lineEnd;
        helpInCurrentDirectory(threeDigitFields("AB") + lineEnds + threeDigitFields("C"));
        startBetLine();
        ASSERT_TRUE(openHelp(0).scriptExhausted);
        EXPECT_EQ(screenText(23, 10, 36), "Файл < kestrom.hlp > не читается !!!");
    }
}

// Longer than any help: refused before a page is shown, however little of it is on the disk.
TEST_F(HelpViewer, AFileBeyondSixteenMegabytesIsReportedAtOnce) {
    for (std::uintmax_t size : {(std::uintmax_t{16} << 20) + 1, std::uintmax_t{10} << 30}) {
        SCOPED_TRACE(size);
        helpInCurrentDirectory(threeDigitFields("AB"));
        std::filesystem::resize_file(current / "kestrom.hlp", size);  // sparse: zeros that take no disk
        startBetLine();
        ProgramExit end = openHelp(0);
        ASSERT_TRUE(end.scriptExhausted);  // at the closing prompt, the first
        expectTitleAndPrompt();
        EXPECT_EQ(screenText(23, 10, 36), "Файл < kestrom.hlp > не читается !!!");
        EXPECT_EQ(textRow(5), blankRow);
    }
}

TEST_F(HelpViewer, TenMegabytesOfDigitsArePagedThrough) {
    constexpr int fields = 10'000'000 / 3;
    std::string content(fields * 3, '1');  // "111": the letter o
    helpInCurrentDirectory(content);
    constexpr int fullPages = fields / 750;
    ProgramExit end = openHelp(fullPages + 1);
    EXPECT_EQ(end.code, -1);
    EXPECT_FALSE(end.scriptExhausted);
}

TEST_F(HelpViewer, AfterwardsTheCabinetIsBackAndTheBetLineGoesOnWithTheDigitsTyped) {
    helpInCurrentDirectory(threeDigitFields(letters(800)));
    std::uint8_t characters[25][80], attributes[25][80];
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            characters[row - 1][column - 1] = characterAt(column, row);
            attributes[row - 1][column - 1] = attributeAt(column, row);
        }
    }
    scriptText("12");
    scriptFunctionKey(1);
    scriptEnter();  // the first page
    scriptEnter();  // the closing prompt
    scriptText("3");
    scriptEnter();
    ProgramExit end = runProgram([] { enterBet({}); });
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_EQ(gameState.bet, 123);
    EXPECT_EQ(screenText(43, 7, 3), "123");
    for (int column = 43; column <= 45; ++column) EXPECT_EQ(attributeAt(column, 7), lightGreenOnBlue) << column;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            if (row == 7 && column >= 43 && column <= 45) continue;
            std::uint8_t character = characterAt(column, row);
            ASSERT_EQ(character, characters[row - 1][column - 1]) << column << "," << row;
            // A blank shows only its background.
            std::uint8_t mask = character == ' ' ? 0x70 : 0xFF;
            ASSERT_EQ(attributeAt(column, row) & mask, attributes[row - 1][column - 1] & mask) << column << "," << row;
        }
    }
    const PageState& page = pageStates[0];
    EXPECT_EQ(page.left + page.top, 0);
    EXPECT_EQ(page.right, 79);
    EXPECT_EQ(page.bottom, 24);
}

// The screen outside the upper field (columns 2-79, rows 4-15), a row a line: the frame and
// the panels below.
std::vector<std::string> outsideTheUpperField() {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row)
        rows.push_back(row >= 4 && row <= 15 ? screenText(1, row, 1) + screenText(80, row, 1) : screenText(1, row, 80));
    return rows;
}

// Keys typed at the prompt are echoed behind it up to the upper field's last column, 79: the
// frame at column 80 and the panels below stay whole, and Backspace takes back all the echo shows.
TEST_F(HelpViewer, TheEchoAtThePromptStaysClearOfTheFrame) {
    struct Case {
        const char* name;
        int backspaces;
        const char* shown;  // columns 54-79 of row 15 while the prompt waits
    };
    const Case cases[] = {
        {"twenty-eight keys", 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"then as many Backspaces", 28, "                          "},
        {"then three Backspaces", 3, "ABCDEFGHIJKLMNOPQRSTUVW   "},
    };
    const std::vector<std::string> cabinet = outsideTheUpperField();
    for (const Case& c : cases) {
        for (bool enter : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (enter ? ", then Enter" : ""));
            startBetLine();
            scriptText(letters(28));
            for (int i = 0; i < c.backspaces; ++i) scriptKey(8);
            ASSERT_EQ(openHelp(enter ? 1 : 0).scriptExhausted, !enter);
            if (!enter) {
                EXPECT_EQ(screenText(54, 15, 26), c.shown);
            }
            const std::vector<std::string> shown = outsideTheUpperField();
            for (std::size_t row = 0; row < shown.size(); ++row) {
                EXPECT_TRUE(shown[row] == cabinet[row]) << "row " << row + 1 << ": " << shown[row];
            }
        }
    }
}

TEST_F(HelpViewer, ReturnsWithLastKeyZeroLightGreenAndTheCursorWhereTheBetLineWas) {
    pageGotoXY(45, 7);
    ProgramExit end = openHelp(1);
    EXPECT_EQ(end.code, -1);
    EXPECT_EQ(gameState.lastKey, 0);
    EXPECT_EQ(pageWhereX(), 45);
    EXPECT_EQ(pageWhereY(), 7);
    EXPECT_EQ(consoleAttribute(), lightGreenOnBlue);
}

}  // namespace
