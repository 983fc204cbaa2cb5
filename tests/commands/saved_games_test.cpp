// SPDX-License-Identifier: GPL-2.0-or-later
// Saved games on the headless host with real files: the prompt, the file written byte for byte,
// the overwrite question, the load and its refusal of files that are no saved game, and the
// failures that are reported on the message line while the game goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cabinet/labels.h"
#include "cabinet/purse_lines.h"
#include "commands/file_name_prompt.h"
#include "commands/saved_games.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "hosts/headless/headless_host.h"
#include "platform/host.h"
#include "platform/text_file.h"
#include "tests/support/fresh_cabinet.h"
#include "tests/support/playing_directories.h"
#include "tests/support/three_digit_fields.h"

namespace {

namespace fs = std::filesystem;

// Thirty blanks match columns 31-60 of row 17, the width of the message line; the frame from
// column 61 on is compared separately.
const std::string blankLine(30, ' ');
// A text-mode attribute keeps the background in its high half and the letter colour in its low
// half: 1 is blue, E yellow, A light green.
constexpr std::uint8_t yellowOnBlue = 0x1E;
// The same yellow on blue with bit 7 set, which means blinking: 0x1E + 0x80 = 0x9E.
constexpr std::uint8_t blinkingYellowOnBlue = 0x9E;
constexpr std::uint8_t lightGreenOnBlue = 0x1A;

// The name Иван as the name line's fields: its four codes, then zeros for the unused twelve.
const std::string ivanFields = "136162160173" + std::string(36, '0');
// The whole file of Иван with 10000.
const std::string savedIvan = ivanFields + "\r\n" + "048048049048048048048";

// The unused positions are zeroed first, so nothing of a longer earlier name is left to upset
// comparisons of all sixteen. The name is given in code page 866, one byte per letter, and must
// not be longer than playerNameLength.
void setPlayerName(std::string_view cp866Name) {
    std::fill(std::begin(gameState.playerName), std::end(gameState.playerName), std::uint8_t{0});
    for (std::size_t i = 0; i < cp866Name.size(); ++i)
        gameState.playerName[i] = static_cast<std::uint8_t>(cp866Name[i]);
}

// Built from pointer and length, so the zeros after a short name are part of the result; an
// expected Иван needs its twelve '\0' spelled out.
std::string playerName() { return {reinterpret_cast<const char*>(gameState.playerName), playerNameLength}; }

// The bet line as the fixture drew it (Иван with 10000, "12" typed), the message line blank.
void expectBetLineAsItWas() {
    // The stake field starts at column 43 and holds "12", so the cursor stands at 43 + 2.
    EXPECT_EQ(pageWhereX(), 45);
    EXPECT_EQ(pageWhereY(), 7);
    EXPECT_EQ(consoleAttribute(), lightGreenOnBlue);
    EXPECT_EQ(std::string(gameState.betText.view()), "12");
    EXPECT_EQ(screenText(43, 7, 6), "12    ");
    EXPECT_EQ(playerName(), std::string("Иван"_cp866) + std::string(12, '\0'));
    EXPECT_EQ(gameState.money, 10000);
    EXPECT_EQ(screenText(32, 19, 15), "Ваше имя : Иван");
    EXPECT_EQ(screenText(31, 5, 19), "Ваши деньги-10000  ");
    EXPECT_EQ(screenText(31, 17, 30), blankLine);
}

// The stake entry restarted after a load: an empty field, the cursor at its start.
void expectStakeEntryRestarted() {
    // Column 43 rather than 45: the cursor position tells a restarted entry from one that merely
    // continues.
    EXPECT_EQ(pageWhereX(), 43);
    EXPECT_EQ(pageWhereY(), 7);
    EXPECT_EQ(consoleAttribute(), lightGreenOnBlue);
    EXPECT_TRUE(gameState.betText.empty());
    // The label takes columns 34-41 and a blank column 42; the other six blanks are the stake
    // field, 43-48.
    EXPECT_EQ(screenText(34, 7, 15), "Ставка -       ");
    EXPECT_EQ(screenText(31, 17, 30), blankLine);
}

// Keys are queued ahead of the run, so calls must stand in the order in which the game will ask
// for input, before runProgram.
void typeName(std::string_view cp866Name) {
    scriptText(cp866Name);
    scriptEnter();
}

// The message line as it stood at each wait, with the time.
struct Moment {
    // Host time in milliseconds, as hostNow gives it.
    std::uint32_t time;
    // Three columns wider than the message line itself, so text running over its end into the
    // box's frame is seen too.
    std::string messageLine;  // columns 31-63 of row 17
    std::uint8_t attribute;   // of column 31
};

// Must be called before runProgram. The vector is static because the hook outlives this call and
// captures nothing; calling again empties the same vector, so a reference kept from an earlier run
// then shows the new run's moments.
std::vector<Moment>& recordMessageLine() {
    static std::vector<Moment> moments;
    moments.clear();
    onEveryWait([] { moments.push_back({hostNow(), screenText(31, 17, 33), attributeAt(31, 17)}); });
    return moments;
}

// The first moment whose message line starts with the text.
std::optional<Moment> firstShowing(const std::vector<Moment>& moments, const std::string& text) {
    for (const Moment& moment : moments)
        if (moment.messageLine.rfind(text, 0) == 0) return moment;
    return std::nullopt;
}

// A message shown in yellow, the command ending two seconds later with the line blank again.
void expectMessageForTwoSeconds(const std::vector<Moment>& moments, const std::string& text) {
    std::optional<Moment> shown = firstShowing(moments, text);
    // This leaves only the helper, before the empty optional would be read; the calling test runs
    // on.
    ASSERT_TRUE(shown) << "never shown: " << text;
    EXPECT_EQ(shown->attribute, yellowOnBlue);
    // A lower bound, since the clock is read after the command has ended and not at the moment the
    // line was blanked.
    EXPECT_GE(hostNow() - shown->time, 2000u);
    EXPECT_EQ(screenText(31, 17, 30), blankLine);
}

// Every test runs in a fresh current directory, with PATH naming a second one only.
class SavedGames : public ::testing::Test {
protected:
    // Declared before the two references, since members are initialised in the order of their
    // declaration and both refer into it.
    PlayingDirectories directories;
    const TempDirectory& cwd = directories.current;
    const TempDirectory& pathDir = directories.onPath;

    // Name, purse and typed stake here are the ones expectBetLineAsItWas compares with; change
    // them together.
    void SetUp() override { drawBetLineOf("Иван"_cp866, 10000, "12"); }
    // The hook belongs to the host and not to the fixture, so without this it would go on
    // recording in the next test.
    void TearDown() override { onEveryWait(nullptr); }

    // Sorted because a directory is listed in no particular order. Names starting with a dot and
    // directories are listed as well, so a temporary file left by a save makes a comparison fail.
    std::vector<std::string> filesHere() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(cwd.path)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// --- the prompt ---

struct PromptCase {
    const char* name;
    // Holds no Enter or Esc, so the run ends at the still open prompt because the script is used
    // up.
    std::function<void()> keys;  // scripted; the prompt then waits for more
    std::string fileName;        // cp866
    // Nine columns for a name of at most eight characters: the last shows that nothing is drawn
    // past the limit.
    std::string shown;           // columns 51-59 of row 17
};

// GoogleTest finds this by the parameter's type and names the case in its output instead of
// dumping the bytes of the struct.
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class FileNamePrompt : public SavedGames, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(FileNamePrompt, TypedNameBehindTheBlinkingPrompt) {
    const PromptCase& c = GetParam();
    c.keys();
    // Returns when the prompt asks for a key the script no longer has, which leaves screen and
    // name as they are in the middle of typing.
    ProgramExit end = runProgram(promptFileName);
    ASSERT_TRUE(end.scriptExhausted);
    EXPECT_EQ(std::string(gameState.fileName.view()), c.fileName);
    // Twenty columns of prompt, nine of name and one blank make up the thirty of the message line.
    EXPECT_EQ(screenText(31, 17, 30), "Введите имя файла : " + c.shown + " ");
    for (int column = 31; column <= 50; ++column) EXPECT_EQ(attributeAt(column, 17), blinkingYellowOnBlue) << column;
    for (int column = 51; column <= 59; ++column) EXPECT_EQ(attributeAt(column, 17), yellowOnBlue) << column;
    EXPECT_EQ(pageWhereY(), 17);  // no control code moved the cursor off the line
    EXPECT_TRUE(toneLog().empty());  // nor rang
}

// F1 arrives as two codes, 0 and 59. Both enter the name, the zero shown as a blank and 59 as ';'.
// The expected string needs its explicit length 2, as it would otherwise end at the zero. The
// lambda at the end turns each case's name into the test's name, so these names must differ and
// hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    SavedGames, FileNamePrompt,
    ::testing::Values(
        PromptCase{"NinthCharacterDropped", [] { scriptText("ABCDEFGHI"); }, "ABCDEFGH", "ABCDEFGH "},
        PromptCase{"TakenAsTypedCyrillicAndBlanks", [] { scriptText("Иг ра.1"_cp866); },
                   std::string("Иг ра.1"_cp866), "Иг ра.1  "},
        PromptCase{"BackspaceOnEmptyChangesNothing", [] { scriptKey(8); scriptText("A"); }, "A", "A        "},
        PromptCase{"BackspaceDropsTheLast", [] { scriptText("ABC"); scriptKey(8); }, "AB", "AB       "},
        PromptCase{"BackspaceAfterTheLimitDropsTheEighth",
                   [] {
                       // The ninth letter was dropped when typed and not kept aside, so Backspace
                       // takes away H and leaves ABCDEFG.
                       scriptText("ABCDEFGHI");
                       scriptKey(8);
                   },
                   "ABCDEFG", "ABCDEFG  "},
        PromptCase{"FunctionKeyGivesItsTwoCodes", [] { scriptFunctionKey(1); }, std::string("\0;", 2), " ;       "},
        PromptCase{"BellAndLineFeedShownAsQuestionMarks",
                   [] {
                       // Codes 7 and 10 stay in the name as they are; the question marks exist on
                       // the screen only. Refusing such a name is left to the commands.
                       scriptKey(7);
                       scriptKey(10);
                       scriptText("A");
                   },
                   "\a\nA", "??A      "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedGames, EnterLeavesThePromptSteadyAndEscBlanksTheLine) {
    typeName("AB");
    runProgram(promptFileName);
    // The two ways out of the prompt differ in lastKey: 0 after Enter, 27 after Esc.
    EXPECT_EQ(gameState.lastKey, 0);
    EXPECT_EQ(screenText(31, 17, 30), "Введите имя файла : AB        ");
    // Up to column 52, the end of the typed AB: Enter has turned the blinking prompt steady, in
    // the colour of the name.
    for (int column = 31; column <= 52; ++column) EXPECT_EQ(attributeAt(column, 17), yellowOnBlue) << column;

    scriptText("AB");
    scriptKey(27);
    runProgram(promptFileName);
    EXPECT_EQ(gameState.lastKey, 27);
    EXPECT_EQ(screenText(31, 17, 30), blankLine);
    EXPECT_EQ(consoleAttribute(), yellowOnBlue);
}

// --- the save ---

TEST_F(SavedGames, TheSaveOfIvanWithTenThousandIsSeventyOneBytesAndLoadsBack) {
    typeName("IVAN");
    ProgramExit end = runProgram(saveGame);
    EXPECT_FALSE(end.scriptExhausted);
    // Sixteen name fields of three digits, CR and LF, and seven purse fields of three digits: 48 +
    // 2 + 21 = 71 bytes.
    EXPECT_EQ(readWhole(cwd / "IVAN.sav"), savedIvan);
    EXPECT_EQ(filesHere(), std::vector<std::string>{"IVAN.sav"});
    expectBetLineAsItWas();  // nothing confirms the save, nothing else changes

    // Name and purse are both changed first, so neither can look loaded by having stayed the same.
    setPlayerName("Петр"_cp866);
    gameState.money = 5;
    typeName("IVAN");
    runProgram(loadGame);
    EXPECT_EQ(playerName(), std::string("Иван"_cp866) + std::string(12, '\0'));
    EXPECT_EQ(gameState.money, 10000);
    // One blank, fifteen characters of label and name and fourteen blanks fill the line's thirty
    // columns; the zero positions of the name show as blanks.
    EXPECT_EQ(screenText(31, 19, 30), " Ваше имя : Иван" + std::string(14, ' '));
    for (int column = 32; column <= 46; ++column) EXPECT_EQ(attributeAt(column, 19), yellowOnBlue) << column;
    EXPECT_EQ(screenText(31, 5, 19), "Ваши деньги-10000  ");
    expectStakeEntryRestarted();
}

struct PurseCase {
    std::int32_t money;
    // Each digit is written as its character code in three digits, with leading zeros up to seven
    // digits. 90210 becomes 0090210 and so 048 048 057 048 050 049 048.
    std::string moneyLine;  // the file's second line
};

void PrintTo(const PurseCase& c, std::ostream* os) { *os << c.money; }

class PurseDigits : public SavedGames, public ::testing::WithParamInterface<PurseCase> {};

// Saves and loads the same file, so the written form and the reading of it are checked against
// each other as well as against the expected bytes.
TEST_P(PurseDigits, SavedOneFieldPerDigitAndLoadedBack) {
    const PurseCase& c = GetParam();
    gameState.money = c.money;
    typeName("P");
    runProgram(saveGame);
    std::string saved = readWhole(cwd / "P.sav");
    EXPECT_EQ(saved, ivanFields + "\r\n" + c.moneyLine);

    gameState.money = 9999999;  // its digits must not linger on the money line
    pageTextColor(10);
    // Setting the purse alone leaves the screen as it was, so the long amount is drawn here for
    // the load to cover.
    drawMoneyLine();
    typeName("P");
    runProgram(loadGame);
    EXPECT_EQ(gameState.money, c.money);
    std::string digits = std::to_string(c.money);
    // Short amounts are padded to the seven columns that 9999999 filled: 5 is expected as "5" and
    // six blanks. Longer amounts are compared at their full length.
    std::string shown = digits.size() < 7 ? digits + std::string(7 - digits.size(), ' ') : digits;
    EXPECT_EQ(screenText(43, 5, static_cast<int>(shown.size())), shown);
}

// 12345678 is one digit longer than the seven a purse is padded to, and 2147483647 is the largest
// 32-bit amount, with ten fields.
INSTANTIATE_TEST_SUITE_P(SavedGames, PurseDigits,
                         ::testing::Values(PurseCase{1, "048048048048048048049"},
                                           PurseCase{5, "048048048048048048053"},
                                           PurseCase{90210, "048048057048050049048"},
                                           PurseCase{123456, "048049050051052053054"},
                                           PurseCase{9876543, "057056055054053052051"},
                                           PurseCase{12345678, "049050051052053054055056"},
                                           PurseCase{2147483647, "050049052055052056051054052055"}));

// The overwrite question for a file of the same name: after three seconds of "... - существует",
// "0" asks for a name again, any other key overwrites. The message of a long name ends at the
// line's last column, and the question stands alone on the line: the message box's frame at
// column 61, and the panel behind it, stay whole.
TEST_F(SavedGames, ExistingFileAsksAfterThreeSecondsWithinTheMessageLine) {
    struct Case {
        const char* name;
        // Padded to thirty columns, so that the frame appended to it below lines up with column
        // 61.
        const char* message;  // columns 31-60 while the name is shown
    };
    const Case cases[] = {
        {"A", "A.sav - существует...         "},
        {"ABCDE", "ABCDE.sav - существует...     "},
        {"ABCDEF", "ABCDEF.sav - существует...    "},
        {"ABCDEFGH", "ABCDEFGH.sav - существует...  "},
    };
    // Read from the screen as SetUp drew it, before a command could have damaged the frame.
    const std::string frame = screenText(61, 17, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case was stopped in the middle of its question, so the screen and the typed
        // stake are set up anew.
        drawBetLineOf("Иван"_cp866, 10000, "12");
        std::string old = cwd.file(std::string(c.name) + ".sav", "old");
        std::vector<Moment>& moments = recordMessageLine();
        typeName(c.name);
        ProgramExit end = runProgram(saveGame);
        // No answer is scripted, so the question is still on the screen when its colours are read.
        ASSERT_TRUE(end.scriptExhausted);  // waiting for the answer

        std::optional<Moment> exists = firstShowing(moments, std::string(c.message) + frame);
        std::optional<Moment> question = firstShowing(moments, "...пеpеписать 1/да,0/нет.     " + frame);
        ASSERT_TRUE(exists);
        ASSERT_TRUE(question);
        // Counted from the first wait that shows the file's message to the first that shows the
        // question.
        EXPECT_EQ(question->time - exists->time, 3000u);
        // Checks the whole run and not just its end, so a message that spoils the frame for a
        // moment and is then wiped fails too.
        for (const Moment& moment : moments) EXPECT_TRUE(moment.messageLine.ends_with(frame)) << moment.messageLine;
        for (int column = 31; column <= 60; ++column) EXPECT_EQ(attributeAt(column, 17), yellowOnBlue) << column;
        // Asking must not touch the file: it is still whole while the answer is awaited.
        EXPECT_EQ(readWhole(old), "old");
    }
}

struct AnswerCase {
    const char* name;
    // Queued after the name, so its first key answers the overwrite question.
    std::function<void()> answer;
    std::vector<std::string> files;  // in the current directory afterwards
    bool overwritten;                // GAME.sav holds the saved game
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class OverwriteAnswer : public SavedGames, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OverwriteAnswer, OnlyZeroKeepsTheFile) {
    const AnswerCase& c = GetParam();
    std::string old = cwd.file("GAME.sav", "old");
    typeName("GAME");
    c.answer();
    ProgramExit end = runProgram(saveGame);
    // The scripted keys were enough to end the command; a further question or prompt would have
    // used up the script.
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_EQ(filesHere(), c.files);
    EXPECT_EQ(readWhole(old), c.overwritten ? savedIvan : "old");
    expectBetLineAsItWas();
}

// Enter and a letter overwrite just as "1" does. After "0" the name prompt is open again: Esc
// there ends the command with nothing written, while NEW, which has no file yet, is saved without
// a second question.
INSTANTIATE_TEST_SUITE_P(
    SavedGames, OverwriteAnswer,
    ::testing::Values(AnswerCase{"One", [] { scriptText("1"); }, {"GAME.sav"}, true},
                      AnswerCase{"Enter", [] { scriptEnter(); }, {"GAME.sav"}, true},
                      AnswerCase{"AnyLetter", [] { scriptText("n"); }, {"GAME.sav"}, true},
                      AnswerCase{"ZeroThenEsc",
                                 [] {
                                     scriptText("0");
                                     scriptKey(27);
                                 },
                                 {"GAME.sav"}, false},
                      AnswerCase{"ZeroThenAnotherName",
                                 [] {
                                     // The "0" is taken by the question as a single key; the
                                     // letters after it go to the reopened name prompt.
                                     scriptText("0");
                                     typeName("NEW");
                                 },
                                 {"GAME.sav", "NEW.sav"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The question looks along PATH too, but the file is written in the current directory. The
// different contents show which of the two files was touched.
TEST_F(SavedGames, FileOnlyAlongPathAsksAndTheSaveLandsHere) {
    std::string elsewhere = pathDir.file("GAME.sav", "path");
    typeName("GAME");
    scriptText("1");
    std::vector<Moment>& moments = recordMessageLine();
    runProgram(saveGame);
    EXPECT_TRUE(firstShowing(moments, "...пеpеписать 1/да,0/нет."));
    EXPECT_EQ(readWhole(elsewhere), "path");
    EXPECT_EQ(readWhole(cwd / "GAME.sav"), savedIvan);
    expectBetLineAsItWas();
}

TEST_F(SavedGames, EscAtThePromptWritesNothing) {
    // The name is complete when Esc comes, so it is the key and not a missing name that stops the
    // save.
    scriptText("GAME");
    scriptKey(27);
    ProgramExit end = runProgram(saveGame);
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_TRUE(filesHere().empty());
    expectBetLineAsItWas();
}

TEST_F(SavedGames, CyrillicNameIsWrittenInUtf8) {
    typeName("Игра"_cp866);
    runProgram(saveGame);
    // Compared as bytes on disk: И is the one byte 0x88 as typed but the two bytes D0 98 in the
    // file name.
    EXPECT_EQ(filesHere(), std::vector<std::string>{"Игра.sav"});
}

// Letter case is ignored when looking for an existing file but not when writing. Both files then
// stand side by side, which needs a file system that tells game.sav from GAME.SAV.
TEST_F(SavedGames, AFileInCapitalsAsksAndTheSaveWritesTheNameAsTyped) {
    std::string capitals = cwd.file("GAME.SAV", "old");
    std::vector<Moment>& moments = recordMessageLine();
    typeName("game");
    scriptText("1");
    runProgram(saveGame);
    EXPECT_TRUE(firstShowing(moments, "game.sav - существует..."));
    EXPECT_EQ(readWhole(cwd / "game.sav"), savedIvan);
    EXPECT_EQ(readWhole(capitals), "old");
    expectBetLineAsItWas();
}

// --- what a save keeps of the file it replaces ---

struct stat statusOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// A file without any write permission is the player's guard: refused, as root too.
TEST_F(SavedGames, AWriteProtectedFileIsReportedAndKept) {
    fs::create_directory(cwd / "saves");
    // Reached through LINK.sav: the protection that counts is that of the file the link points to.
    std::string pointedAt = cwd.file("saves/real.sav", "old");
    ::chmod(pointedAt.c_str(), 0444);
    fs::create_symlink("saves/real.sav", cwd / "LINK.sav");
    // None of these modes has a write bit for anyone. Root could write all the same, so the mode
    // itself has to decide and not whether opening succeeds.
    for (mode_t mode : {0444, 0400, 0500}) {
        SCOPED_TRACE(mode);
        std::string old = cwd.file("GAME.sav", "old");
        ::chmod(old.c_str(), mode);
        struct stat before = statusOf(old);
        for (const char* name : {"GAME", "LINK"}) {
            std::vector<Moment>& moments = recordMessageLine();
            typeName(name);
            // Agreeing to overwrite does not lift the protection; the refusal comes after the
            // answer.
            scriptText("1");
            runProgram(saveGame);
            expectMessageForTwoSeconds(moments, std::string(name) + ".sav - ошибка записи.");
            expectBetLineAsItWas();
        }
        struct stat after = statusOf(old);
        // The inode shows that the file was not exchanged for a new one, which equal contents and
        // mode alone would not prove.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(readWhole(old), "old");
        EXPECT_EQ(readWhole(pointedAt), "old");
        EXPECT_EQ(filesHere(), (std::vector<std::string>{"GAME.sav", "LINK.sav", "saves"}));
        // The next round creates GAME.sav again, and an ordinary user could not write into a
        // protected one. Removing it needs rights on the directory only.
        fs::remove(old);
    }
}

TEST_F(SavedGames, AReplacedFileKeepsItsModeAndOwner) {
    // Giving a file to another owner takes root. For other users the owner comparison below still
    // runs, but with their own ids.
    bool mayGiveAway = ::geteuid() == 0;
    // 0664 goes beyond what a new file gets under the common umask 022, and 0600 and 0640 stay
    // below it, so a mode left at the default would show. chmod itself is not subject to the
    // umask.
    for (mode_t mode : {0600, 0664, 0640}) {
        SCOPED_TRACE(mode);
        std::string old = cwd.file("GAME.sav", "old");
        ::chmod(old.c_str(), mode);
        if (mayGiveAway) {
            // Ids other than root's own 0, so a file newly created by root and not handed over
            // would be noticed.
            ASSERT_EQ(::chown(old.c_str(), 4242, 4343), 0);
        }
        struct stat before = statusOf(old);
        typeName("GAME");
        scriptText("1");
        runProgram(saveGame);
        EXPECT_EQ(readWhole(old), savedIvan);
        struct stat after = statusOf(old);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
    }
    // No temporary file is left behind by any of the three saves.
    EXPECT_EQ(filesHere(), std::vector<std::string>{"GAME.sav"});
}

// The link stays a link; the file it points to is replaced in its own directory, after a question
// that names it.
TEST_F(SavedGames, ASaveOntoASymbolicLinkAsksAboutTheFileItPointsToAndWritesThatFile) {
    fs::create_directory(cwd / "saves");
    std::string pointedAt = cwd.file("saves/real.sav", "old");
    fs::create_symlink("saves/real.sav", cwd / "GAME.sav");
    fs::create_symlink("GAME.sav", cwd / "CHAIN.sav");
    fs::create_symlink(pointedAt, cwd / "ABS.sav");
    const struct {
        const char* name;
        const char* question;  // columns 31-60 before the question
    } cases[] = {
        {"GAME", "saves/real.sav - существует..."},
        {"CHAIN", "saves/real.sav - существует..."},
        {"ABS", "...saves/real.sav - существует"},  // the path's end: the line holds 30 cells
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::truncate(pointedAt.c_str(), 0);
        std::vector<Moment>& moments = recordMessageLine();
        typeName(c.name);
        scriptText("1");
        runProgram(saveGame);
        EXPECT_TRUE(firstShowing(moments, c.question));
        EXPECT_EQ(readWhole(pointedAt), savedIvan);
        expectBetLineAsItWas();
    }
    EXPECT_EQ(fs::read_symlink(cwd / "GAME.sav"), "saves/real.sav");
    EXPECT_EQ(fs::read_symlink(cwd / "CHAIN.sav"), "GAME.sav");
    EXPECT_EQ(fs::read_symlink(cwd / "ABS.sav"), pointedAt);
    EXPECT_EQ(fs::directory_iterator(cwd / "saves")->path().filename(), "real.sav");
    EXPECT_EQ(std::distance(fs::directory_iterator(cwd / "saves"), fs::directory_iterator()), 1);
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"ABS.sav", "CHAIN.sav", "GAME.sav", "saves"}));
}

// A link that leads to no file, planted in a shared directory, would have the save create any file
// its planter chose: refused with the write error, nothing created, no question asked.
TEST_F(SavedGames, ASaveOntoALinkToNoFileIsRefusedAndCreatesNothing) {
    fs::create_directory(cwd / "elsewhere");
    fs::create_symlink(cwd / "elsewhere/new", cwd / "DNG.sav");
    fs::create_symlink("elsewhere/gone/new", cwd / "DEEP.sav");
    for (const char* name : {"DNG", "DEEP"}) {
        SCOPED_TRACE(name);
        std::vector<Moment>& moments = recordMessageLine();
        typeName(name);
        ProgramExit end = runProgram(saveGame);
        EXPECT_FALSE(end.scriptExhausted);  // no question waits for an answer
        expectMessageForTwoSeconds(moments, std::string(name) + ".sav - ошибка записи.");
        expectBetLineAsItWas();
    }
    EXPECT_TRUE(fs::is_empty(cwd / "elsewhere"));
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"DEEP.sav", "DNG.sav", "elsewhere"}));
}

// A game killed while it saved left its temporary file; the next save of that file removes it once
// the process named in it is gone, and nothing else.
TEST_F(SavedGames, ASaveRemovesWhatAnEndedGameLeftHalfWritten) {
    // A child that ends at once supplies a process number known to be finished. It leaves through
    // _exit so that it does not flush or clean up what it inherited from the test program.
    pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    // Collects the child; until then it would remain as a zombie and its number would still count
    // as an existing process.
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    std::string endedPid = std::to_string(ended), livePid = std::to_string(::getpid());
    // The name is a dot, the saved file's name, the process number and six characters; it is the
    // one leftover that must go.
    cwd.file(".GAME.sav." + endedPid + ".a1B2c3", "half");
    // Each name differs from the removable one in a single part: a living process, no process
    // number, four characters at the end instead of six, another saved file.
    const std::vector<std::string> kept = {
        ".GAME.sav." + livePid + ".a1B2c3",   // its game is still writing
        ".GAME.sav.a1B2c3",                   // names no process
        ".GAME.sav." + endedPid + ".a1B2",    // not a temporary name
        ".OTHER.sav." + endedPid + ".a1B2c3", // another file's
    };
    for (const std::string& name : kept) cwd.file(name, "half");
    typeName("GAME");
    runProgram(saveGame);
    std::vector<std::string> expected = kept;
    expected.push_back("GAME.sav");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesHere(), expected);
    EXPECT_EQ(readWhole(cwd / "GAME.sav"), savedIvan);
}

// --- the load ---

TEST_F(SavedGames, MissingFileOfAnEmptyNameIsReportedAndTheLinesRedrawn) {
    std::vector<Moment>& moments = recordMessageLine();
    // Enter alone gives an empty name, to which the command still adds .sav.
    scriptEnter();
    ProgramExit end = runProgram(loadGame);
    EXPECT_FALSE(end.scriptExhausted);
    expectMessageForTwoSeconds(moments, ".sav - не найден.");
    EXPECT_EQ(playerName(), std::string("Иван"_cp866) + std::string(12, '\0'));
    EXPECT_EQ(gameState.money, 10000);
    // A file not found ends with the name and money lines drawn again and the stake cleared,
    // unlike a refused name or an unreadable file, after which the bet line stays as it was.
    EXPECT_EQ(screenText(31, 19, 30), " Ваше имя : Иван" + std::string(14, ' '));
    EXPECT_EQ(screenText(31, 5, 19), "Ваши деньги-10000  ");
    expectStakeEntryRestarted();  // the stake typed before F3 is gone
}

struct LoadCase {
    const char* name;
    std::string typed;     // the name typed at the prompt
    // May differ from the typed name in letter case and may lie in a subdirectory.
    std::string file;      // where the file lies, in the current directory
    std::string content;
    std::string expectedName;  // the 16 positions
    std::int32_t expectedMoney;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// Sixteen different letters, so a position the file did not reach can be told from one it
// replaced. A name line of two fields, 090 and 089, gives ZYCDEFGHIJKLMNOP.
const std::string startName = "ABCDEFGHIJKLMNOP";  // the name before each load
// Equal to none of the expected purses, so a purse that was not loaded stands out.
constexpr std::int32_t startMoney = 777;

std::string repeated(std::string_view text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

class LoadedFile : public SavedGames, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadedFile, ChangesOnlyWhatTheFileHolds) {
    const LoadCase& c = GetParam();
    cwd.file(c.file, c.content);
    setPlayerName(startName);
    gameState.money = startMoney;
    typeName(c.typed);
    ProgramExit end = runProgram(loadGame);
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_EQ(playerName(), c.expectedName);
    EXPECT_EQ(gameState.money, c.expectedMoney);
    EXPECT_EQ(screenText(32, 19, 11), "Ваше имя : ");
    // The label's eleven characters end at column 42; the sixteen positions follow in columns
    // 43-58. The name is converted because the screen is read back as UTF-8.
    EXPECT_EQ(screenText(43, 19, 16), cp866ToUtf8(c.expectedName));
    expectStakeEntryRestarted();
}

// The name line of a sixteen-character name, and a purse line of 12 and of 4.
const std::string zoeFields = threeDigitFields("Zoe") + std::string(39, '0');
const std::string purseOf12 = "048048048048048049050";
const std::string purseOf4 = "048048048048048048052";

INSTANTIATE_TEST_SUITE_P(
    SavedGames, LoadedFile,
    ::testing::Values(
        LoadCase{"AsTheGameWritesIt", "G", "G.sav", zoeFields + "\r\n" + purseOf12, std::string("Zoe") + std::string(13, '\0'), 12},
        // Rewritten by a Unix editor: a 10 alone ends a line, and one ends the file.
        LoadCase{"LineFeedLineEnds", "G", "G.sav", zoeFields + "\n" + purseOf12 + "\n", std::string("Zoe") + std::string(13, '\0'), 12},
        // As a DOS editor leaves it: a line end and the end-of-text mark, and what follows it unread.
        LoadCase{"LineEndAndEndOfTextAfterThePurse", "G", "G.sav", zoeFields + "\r\n" + purseOf12 + "\r\n\x1A" "junk",
                 std::string("Zoe") + std::string(13, '\0'), 12},
        LoadCase{"EveryCodeOfTheName", "G", "G.sav", "000001127128254255" + std::string(30, '0') + "\r\n" + purseOf4,
                 std::string("\0\x01\x7F\x80\xFE\xFF", 6) + std::string(10, '\0'), 4},
        LoadCase{"TypedNameMayLeadIntoADirectory", "sub/G", "sub/G.sav", zoeFields + "\r\n" + purseOf4,
                 std::string("Zoe") + std::string(13, '\0'), 4},
        // Made on a PC: the name in capitals.
        LoadCase{"CapitalsOnDisk", "ivan", "IVAN.SAV", savedIvan, std::string("Иван"_cp866) + std::string(12, '\0'), 10000},
        LoadCase{"CyrillicCapitalsOnDisk", std::string("ёлка"_cp866), "ЁЛКА.SAV", savedIvan,
                 std::string("Иван"_cp866) + std::string(12, '\0'), 10000},
        LoadCase{"SmallLettersOnDisk", "sub/IVAN", "sub/ivan.sav", savedIvan, std::string("Иван"_cp866) + std::string(12, '\0'),
                 10000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedGames, LoadedControlCodesNeitherRingNorMoveTheNameLine) {
    cwd.file("G.sav", "007010013008065" + std::string(33, '0') + "\r\n" + purseOf4);
    typeName("G");
    runProgram(loadGame);
    EXPECT_EQ(playerName().substr(0, 5), "\a\n\r\bA");  // kept as loaded
    EXPECT_EQ(screenText(31, 19, 30), " Ваше имя : ????A" + std::string(13, ' '));
    EXPECT_EQ(screenText(1, 19, 1), "║");  // the cabinet's left edge stays
    EXPECT_TRUE(toneLog().empty());
    expectStakeEntryRestarted();
}

// --- names the commands refuse, and files that cannot be written or read ---

struct RefusedName {
    const char* name;
    // Either saveGame or loadGame, so one test body holds both commands to the same refusal.
    void (*command)();
    std::function<void()> keys;
    // Control codes appear as question marks and the code 0 as a blank, so the message can differ
    // from the name typed.
    std::string message;  // as shown, UTF-8
};

void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.name; }

class RefusedNames : public SavedGames, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedNames, ReportedForTwoSecondsThenTheBetLineGoesOn) {
    const RefusedName& c = GetParam();
    // The directory and a file in it exist, so a/b.sav could really be overwritten; the refusal
    // must come from the name and not from a missing path.
    fs::create_directory(cwd / "a");
    cwd.file("a/b.sav", "other");
    std::vector<Moment>& moments = recordMessageLine();
    c.keys();
    ProgramExit end = runProgram(c.command);
    EXPECT_FALSE(end.scriptExhausted);
    expectMessageForTwoSeconds(moments, c.message);
    EXPECT_EQ(filesHere(), std::vector<std::string>{"a"});
    // Checked by itself because filesHere does not look inside directories.
    EXPECT_EQ(readWhole(cwd / "a/b.sav"), "other");
    EXPECT_TRUE(toneLog().empty());
    expectBetLineAsItWas();
}

INSTANTIATE_TEST_SUITE_P(
    SavedGames, RefusedNames,
    ::testing::Values(RefusedName{"SaveIntoADirectory", saveGame, [] { typeName("a/b"); }, "a/b - недопустимое имя."},
                      // Also what is left of a name whose characters the keyboard could not type.
                      RefusedName{"SaveWithNoName", saveGame, [] { scriptEnter(); }, ".sav - недопустимое имя."},
                      RefusedName{"SaveWithAFunctionKeysCodes", saveGame,
                                  [] {
                                      scriptFunctionKey(1);
                                      scriptEnter();
                                  },
                                  " ; - недопустимое имя."},
                      RefusedName{"SaveWithABell", saveGame, [] { typeName("a\ab"); }, "a?b - недопустимое имя."},
                      RefusedName{"LoadWithALineFeed", loadGame, [] { typeName("a\nb"); }, "a?b - недопустимое имя."},
                      RefusedName{"LoadWithAFunctionKeysCodes", loadGame,
                                  [] {
                                      scriptFunctionKey(2);
                                      scriptEnter();
                                  },
                                  " < - недопустимое имя."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedGames, SaveOverADirectoryIsReportedAndLeavesIt) {
    fs::create_directory(cwd / "GAME.sav");
    // With a file inside, the directory cannot simply be removed to make room, and its loss would
    // be seen.
    cwd.file("GAME.sav/inside", "kept");
    std::vector<Moment>& moments = recordMessageLine();
    // No answer is scripted: a directory of that name raises no overwrite question, and the
    // command goes straight on to the failed write.
    typeName("GAME");
    runProgram(saveGame);
    expectMessageForTwoSeconds(moments, "GAME.sav - ошибка записи.");
    EXPECT_TRUE(fs::is_directory(cwd / "GAME.sav"));
    EXPECT_EQ(readWhole(cwd / "GAME.sav/inside"), "kept");
    EXPECT_EQ(filesHere(), std::vector<std::string>{"GAME.sav"});
    expectBetLineAsItWas();
}

TEST_F(SavedGames, SaveIntoARemovedCurrentDirectoryIsReported) {
    fs::path gone = cwd / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    // The process stays in the removed directory, where the system lets no new file be created, so
    // the write fails whoever runs the test.
    fs::remove(gone);
    std::vector<Moment>& moments = recordMessageLine();
    typeName("GAME");
    runProgram(saveGame);
    expectMessageForTwoSeconds(moments, "GAME.sav - ошибка записи.");
    expectBetLineAsItWas();
}

TEST_F(SavedGames, FailedSaveLeavesTheSharedFileStoppingOnErrors) {
    fs::create_directory(cwd / "GAME.sav");
    typeName("GAME");
    runProgram(saveGame);
    // The data file is shared, so a failed save has to leave it with its usual error handling and,
    // as the next check shows, with no error code still pending.
    EXPECT_EQ(gameState.dataFile.onError, FileErrors::stop);
    EXPECT_EQ(ioResult(gameState.dataFile), 0);
}

struct UnreadableFile {
    const char* name;
    // Takes the directory as an argument because the cases are built before any test has its own.
    std::function<void(const TempDirectory&)> make;  // makes G.sav
};

// G.sav holding the contents: no saved game, as a damaged file or another program's may be.
UnreadableFile holding(const char* name, std::string contents) {
    return {name, [contents](const TempDirectory& dir) { dir.file("G.sav", contents); }};
}

// Bytes of no form, the same each run.
std::string noiseBytes(std::size_t count) {
    std::string bytes;
    std::uint32_t state = 2024;
    for (std::size_t k = 0; k < count; ++k) bytes += static_cast<char>((state = state * 1103515245 + 12345) >> 24);
    return bytes;
}

void PrintTo(const UnreadableFile& c, std::ostream* os) { *os << c.name; }

class UnreadableFiles : public SavedGames, public ::testing::WithParamInterface<UnreadableFile> {};

TEST_P(UnreadableFiles, ReportedAndNothingChanges) {
    GetParam().make(cwd);
    std::vector<Moment>& moments = recordMessageLine();
    typeName("G");
    ProgramExit end = runProgram(loadGame);
    EXPECT_FALSE(end.scriptExhausted);
    expectMessageForTwoSeconds(moments, "G.sav - ошибка чтения.");
    // The file must be rejected before name, purse or stake are changed, even if its beginning
    // would read as a good save.
    expectBetLineAsItWas();  // the stake typed before F3 stays too
}

INSTANTIATE_TEST_SUITE_P(
    SavedGames, UnreadableFiles,
    ::testing::Values(UnreadableFile{"Fifo", [](const TempDirectory& dir) { ::mkfifo((dir / "G.sav").c_str(), 0600); }},
                      // Opens as a regular file; its first read fails.
                      UnreadableFile{"ReadFails",
                                     [](const TempDirectory& dir) {
                                         fs::create_symlink("/proc/self/mem", dir / "G.sav");
                                     }},
                      // Larger than a saved game can be, whatever follows its end of text.
                      holding("OneByteBeyondTheLimit", savedIvan + "\x1A" + std::string(512 - savedIvan.size(), ' ')),
                      holding("Empty", ""),
                      holding("OneLine", "065066"),
                      holding("CutShort", savedIvan.substr(0, 30)),
                      holding("CutInsideThePurse", savedIvan.substr(0, savedIvan.size() - 1)),
                      holding("NameLineOnly", ivanFields + "\r\n"),
                      holding("NoiseBytes", noiseBytes(80)),
                      holding("ShortNameLine", "090089\r\n048048048048048048053"),
                      holding("SeventeenNameFields", ivanFields + "000\r\n048048048048048048053"),
                      holding("BlanksBetweenFields", "136 162160173" + std::string(36, '0') + "\r\n048048048048048048053"),
                      holding("FieldNotANumber", "1x6162160173" + std::string(36, '0') + "\r\n048048048048048048053"),
                      holding("NameCodeAbove255", "256162160173" + std::string(36, '0') + "\r\n048048048048048048053"),
                      holding("SixPurseDigits", ivanFields + "\r\n048048048048048053"),
                      holding("ElevenPurseDigits", ivanFields + "\r\n" + repeated("048", 10) + "053"),
                      holding("PurseBeyondThirtyTwoBits", ivanFields + "\r\n050049052055052056051054052056"),
                      holding("PurseCodeNotADigit", ivanFields + "\r\n048048048048048048058"),
                      holding("MoreLinesAfter", savedIvan + "\r\n999999\r\n"),
                      holding("BothLinesInOne", ivanFields + "048048049048048048048"),
                      UnreadableFile{"SparseFourGigabytes",
                                     [](const TempDirectory& dir) {
                                         fs::resize_file(dir.file("G.sav", savedIvan), 4ull << 30);
                                     }},
                      // Some tebibytes of zeros, for any user to link to.
                      UnreadableFile{"PageMap",
                                     [](const TempDirectory& dir) {
                                         fs::create_symlink("/proc/self/pagemap", dir / "G.sav");
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program rewrites the save in place, emptying it and writing it in two parts, while the
// game loads it again and again: each load takes the whole game or refuses the file, never a part.
TEST_F(SavedGames, ALoadRacingARewriteInPlaceTakesTheWholeGameOrNothing) {
    std::string path = cwd.file("G.sav", savedIvan);
    std::atomic<bool> loading{true};
    std::thread rewriter([&] {
        while (loading) {
            int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
            ASSERT_GE(fd, 0);
            ::usleep(100);  // as slow as a program writing its file bit by bit
            ASSERT_EQ(::write(fd, savedIvan.data(), 30), 30);
            ::usleep(100);
            ASSERT_EQ(::write(fd, savedIvan.data() + 30, savedIvan.size() - 30), static_cast<ssize_t>(savedIvan.size() - 30));
            ::close(fd);
            ::usleep(100);
        }
    });
    const std::string ivan = std::string("Иван"_cp866) + std::string(12, '\0');
    int load = 0;
    for (; load < 300; ++load) {
        setPlayerName(startName);
        gameState.money = startMoney;
        typeName("G");
        runProgram(loadGame);
        bool whole = gameState.money == 10000 && playerName() == ivan;
        bool unchanged = gameState.money == startMoney && playerName() == startName;
        if (!whole && !unchanged) break;
    }
    loading = false;
    rewriter.join();
    EXPECT_EQ(load, 300) << "a part of the file loaded: a purse of " << gameState.money;
}

}  // namespace
