// SPDX-License-Identifier: GPL-2.0-or-later
// The same games in each edition of the real game, as the locale chooses it: the round's
// announcement, every message of F2, F3 and F10, the end of the game, the help's first page and
// the notice of a terminal too small, in the words of that edition and in their places.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "locales.h"
#include "temp_directory.h"
#include "tmux_harness.h"
#include "tmux_steps.h"
#include "utf8_cells.h"

namespace {

// Plays the same scenes in the real game once for each edition and compares the screen with that
// edition's words at fixed columns and rows. The fixture works out the environment, starts the
// game in a tmux pane and keeps the words at hand. Each scene first calls startRound, which passes
// the name prompt and stops at the stake prompt, and then sends its own keys. Screen checks poll
// with a timeout, because the game runs beside the test.
struct Words {
    std::string exitKey, moneyLabel, stakeLabel, namePrompt, winLabel, lossLabel;
    std::string fileNamePrompt, exists, replace, notFound, writeError, readError, invalidName;
    std::string exitQuestion, gameOver, helpTitle, helpFirstRow, pagePrompt, sizeNotice;
};

// When locale is set, environmentOf takes the whole environment from it and the environment field
// is not used.
struct Edition {
    const char* name;
    std::vector<std::string> environment;  // beside LANG=C.UTF-8
    Words words;
    const char* locale = nullptr;  // language_TERRITORY of LANG (tests/support/locales.h)
};

// googletest prints a parameter through this function, so a failure names the edition.
void PrintTo(const Edition& edition, std::ostream* os) { *os << edition.name; }

// Blanks at either end belong to the expected text, as it is compared cell by cell. Several words
// mix a Latin p into the Cyrillic, as in "Пpоигpыш"; retyped with the Cyrillic letter they would
// look the same and no longer match.
const Edition russian{"Russian",
                      {},
                      {"Выход", "Ваши деньги-", "Ставка -", "Ваше имя : ", "   Победа", "  Пpоигpыш",
                       "Введите имя файла : ", " - существует...     ", "...пеpеписать 1/да,0/нет.", " - не найден.",
                       " - ошибка записи.", " - ошибка чтения.", " - недопустимое имя.",
                       " Вы действительно выходите ?", "К сожалению,вы покидаете игpу!", "С П Р А В К А",
                       "ОДНОРУКИЙ БАНДИТ", "Для пpодолжения нажмите ввод",
                       "Увеличьте окно терминала до 80 x 25 (сейчас 70 x 20)"}};

// The padding keeps the columns shared with Russian: both file name prompts fill 20 cells, so a
// name typed after column 31 starts at 51 in either edition.
const Edition english{"English",
                      {"LANGUAGE=en"},
                      {"Exit", "Your money: ", "  Stake: ", "Your name: ", "    Win  ", "    Loss  ",
                       "Enter a file name:  ", " already exists...   ", "...overwrite? 1/yes, 0/no", " not found.",
                       ": write error.", ": read error.", ": invalid name.", " Do you really want to quit?",
                       "Sorry, your game is over!", "   H E L P   ", "ONE-ARMED BANDIT",
                       "  Press Enter to continue", "Enlarge the terminal to 80 x 25 (now 70 x 20)"}};

// The edition's environment, with its locale when it names one (none when it cannot be had).
std::optional<std::vector<std::string>> environmentOf(const Edition& edition, const std::filesystem::path& locales) {
    // An edition without a locale is ready at once; the other way may yield nothing, and SetUp
    // then skips.
    if (!edition.locale) return edition.environment;
    return localeEnvironment(edition.locale, locales);
}

class EditionGame : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override {
        auto environment = environmentOf(GetParam(), locales.path);
        // A skip in SetUp keeps the test body from running, so game() is not reached while started
        // is empty.
        if (!environment) GTEST_SKIP() << "no locale " << GetParam().locale << " here, nor its sources";
        started.emplace(*environment);
    }
    const Words& words = GetParam().words;
    TempDirectory locales;
    // Optional because the environment is known only in SetUp, and emplace builds the game in
    // place as it cannot be copied. It is declared after locales and so destroyed first, while the
    // locale directory is still there.
    std::optional<TmuxGame> started;
    TmuxGame& game() { return *started; }

    bool shows(int column, int row, const std::string& text, std::chrono::milliseconds timeout = 5s) {
        return game().waitForText(column, row, text, timeout);
    }
    void startRound() {
        // The key bar and the prompt are awaited before typing, so that the name goes to a game
        // ready to read it.
        ASSERT_TRUE(shows(56, 25, words.exitKey));
        ASSERT_TRUE(shows(32, 19, words.namePrompt));
        game().sendText("Ann");
        game().sendKeys("Enter");
        ASSERT_TRUE(shows(31, 5, words.moneyLabel + "10000"));
        ASSERT_TRUE(shows(34, 7, words.stakeLabel));
    }
    // F2 or F3 with the name typed at the prompt.
    void fileCommand(const char* key, const std::string& name) {
        game().sendKeys(key);
        ASSERT_TRUE(shows(31, 17, words.fileNamePrompt));
        game().sendText(name);
        // The name must be on the screen before Enter confirms it.
        ASSERT_TRUE(shows(51, 17, name));
        game().sendKeys("Enter");
    }
    void expectMessage(const std::string& name, const std::string& text) {
        EXPECT_TRUE(shows(31, 17, name + ".sav" + text)) << game().text(31, 17, 33);
        // Waiting for 30 blanks sees the message off, so that the next command starts on an empty
        // line.
        EXPECT_TRUE(shows(31, 17, std::string(30, ' ')));
    }
};

TEST_P(EditionGame, ARoundIsAnnouncedUnderItsLabel) {
    startRound();
    game().sendKeys("Enter");  // a stake of 0
    // The amount lands on the winning or the losing side of row 23, so 30 cells are searched, and
    // 30 s leave time for the round to play out.
    ASSERT_TRUE(game().waitFor([&] { return game().text(31, 23, 30).find("0$") != std::string::npos; }, 30s));
    // The label starts at column 32 with three blanks in Russian and four in English, so its first
    // letter stands at 35 or 36.
    bool won = game().cell(35, 21).foreground == 10 || game().cell(36, 21).foreground == 10;
    if (won) {
        EXPECT_EQ(game().text(32, 21, cellsOf(words.winLabel)), words.winLabel);
        EXPECT_EQ(game().text(35, 23, 2), "0$");
    } else {
        EXPECT_EQ(game().text(47, 21, cellsOf(words.lossLabel)), words.lossLabel);
        EXPECT_EQ(game().cell(51, 21).foreground, 10);
        EXPECT_EQ(game().text(50, 23, 2), "0$");
    }
    // A stake of 0 leaves the purse at 10000 whether the round was won or lost, so one check
    // serves both branches.
    EXPECT_TRUE(shows(31, 5, words.moneyLabel + "10000"));
}

TEST_P(EditionGame, EveryMessageOfTheSave) {
    startRound();
    fileCommand("F2", "GAME");
    ASSERT_TRUE(shows(31, 17, std::string(30, ' ')));
    // The first save created GAME.sav, so the same name now brings up the question.
    fileCommand("F2", "GAME");
    EXPECT_TRUE(shows(31, 17, "GAME.sav" + words.exists));
    // The question takes the place of the message before it on the same line, hence the longer
    // timeout.
    EXPECT_TRUE(shows(31, 17, words.replace, 8s));
    game().sendText("1");
    EXPECT_TRUE(shows(31, 17, std::string(30, ' ')));
    fileCommand("F2", "a/b");
    EXPECT_TRUE(shows(31, 17, "a/b" + words.invalidName));
    EXPECT_TRUE(shows(31, 17, std::string(30, ' ')));
    // A directory holding the save's name cannot be opened for writing, which brings on the write
    // error without depending on permissions.
    std::filesystem::create_directory(std::filesystem::path(game().directory()) / "DIR.sav");
    fileCommand("F2", "DIR");
    expectMessage("DIR", words.writeError);
}

TEST_P(EditionGame, EveryMessageOfTheLoad) {
    startRound();
    fileCommand("F3", "NONE");
    expectMessage("NONE", words.notFound);
    // A FIFO exists, so "not found" does not apply, but opening one to read normally blocks until
    // a writer comes. The game has to answer with the read error instead of hanging.
    ASSERT_EQ(::mkfifo((game().directory() + "/PIPE.sav").c_str(), 0600), 0);
    fileCommand("F3", "PIPE");
    expectMessage("PIPE", words.readError);
}

TEST_P(EditionGame, TheExitQuestionAndItsAnswers) {
    startRound();
    game().sendKeys("F10");
    ASSERT_TRUE(shows(31, 17, words.exitQuestion));
    // 0 declines, and the 7 after it must arrive in the stake field at column 43.
    game().sendText("0");
    game().sendText("7");
    ASSERT_TRUE(shows(43, 7, "7"));  // back at the bet line, the question blue on blue
    EXPECT_EQ(game().cell(32, 17).foreground, 1);
    game().sendKeys("F10");
    // The hidden question is still in the cells as blue on blue, so its text alone would match at
    // once. Only the colour, 14 instead of 1, shows that it was asked again.
    ASSERT_TRUE(game().waitFor([&] { return game().cell(32, 17).foreground == 14; }));  // asked again
    EXPECT_TRUE(shows(31, 17, words.exitQuestion));
    game().sendText("1");
    EXPECT_EQ(game().waitForExit(), 1);
}

TEST_P(EditionGame, TheEndOfTheGame) {
    startRound();
    // One more than the purse of 10000.
    game().sendText("10001");
    game().sendKeys("Enter");
    EXPECT_TRUE(shows(31, 17, words.gameOver));
    EXPECT_EQ(game().waitForExit(), 1);
}

TEST_P(EditionGame, TheHelpsFirstPage) {
    startRound();
    game().sendKeys("F1");
    ASSERT_TRUE(shows(33, 4, words.helpTitle));
    EXPECT_TRUE(shows(3, 5, words.helpFirstRow));
    EXPECT_TRUE(shows(26, 15, words.pagePrompt));
}

TEST_P(EditionGame, TheNoticeOfATerminalTooSmall) {
    startRound();
    // Both sides are now below 80 x 25, and the numbers reappear in the notice.
    game().resize(70, 20);
    // The notice is looked for on the whole pane, since its place is not fixed here.
    EXPECT_TRUE(game().waitFor([&] { return screenShows(game(), words.sizeNotice); })) << game().screenLines()[9];
    // Back at full size the round must be drawn again with its purse unchanged.
    game().resize(80, 25);
    EXPECT_TRUE(shows(31, 5, words.moneyLabel + "10000"));
}

Edition englishByLocale() {
    // Copies the words, so both English editions must show the same screen; only the way the
    // language is chosen differs.
    Edition edition = english;
    edition.name = "EnglishByLang";
    edition.environment = {};
    edition.locale = "en_US";
    return edition;
}

// The edition's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Editions, EditionGame, ::testing::Values(russian, english, englishByLocale()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
