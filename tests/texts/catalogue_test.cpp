// SPDX-License-Identifier: GPL-2.0-or-later
// The texts looked up in real catalogues: the build's English one, a Russian choice, catalogues
// missing, broken or holding a translation too long for its place; and the build's check of a
// catalogue, which refuses the one too long.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp866.h"
#include "platform/language.h"
#include "tests/support/fresh_game.h"
#include "tests/support/temp_directory.h"
#include "texts/game_texts.h"
#include "texts/size_notice.h"

namespace {

// Looks the game's texts up in message catalogues and compares what is shown with the Russian
// sources encoded in cp866. Most tests go through lookUp, which sets the directory and the
// language before the texts are fetched. Both outlast a single test, so the fixture resets the
// game after each one. Catalogues for the language "xx" are compiled with msgfmt into a temporary
// directory, and the last test runs the catalogue check as a program of its own.
std::string russian(std::size_t index) {
    std::string text;
    encodeCp866(gameTextSources[index].russian, [&](char code) { text += code; });
    return text;
}

class Catalogues : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so the next test starts with Russian texts whatever
    // happened here.
    void TearDown() override { resetGame(); }
    // The order matters: lookUpGameTexts works with the directory and language set just before it.
    static void lookUp(const std::string& directory, const char* languages) {
        useCatalogues(directory);
        chooseLanguage(languages);
        lookUpGameTexts();
    }
    // A catalogue of the language "xx" made from the entries, in a directory of its own.
    std::string compiled(const std::string& entries) {
        // The entry with the empty msgid is the catalogue's header. It declares the charset, which
        // msgfmt needs for the Cyrillic in the entries.
        std::string po = directory_.file("xx.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n" + entries);
        std::string mo = directory_ / "xx/LC_MESSAGES/kestrom.mo";
        // msgfmt creates no directories for its output, so an empty file is put in place first and
        // then overwritten.
        directory_.file("xx/LC_MESSAGES/kestrom.mo", "");
        EXPECT_EQ(std::system((std::string(MSGFMT) + " -o '" + mo + "' '" + po + "'").c_str()), 0);
        return directory_.path.string();
    }
    TempDirectory directory_;
};

TEST_F(Catalogues, EnglishTranslatesEveryTextAndNamesItsHelpFile) {
    lookUp(BUILD_LOCALE_DIRECTORY, "en");
    // A text missing from the catalogue would stay Russian and be caught here by its source.
    for (std::size_t index = 0; index < gameTextCount; ++index)
        EXPECT_NE(shownGameText(index), russian(index)) << gameTextSources[index].russian;
    EXPECT_EQ(std::string_view("Звук"_text), "Snd");
    // The blanks count: both texts fill 15 cells, so the English one covers the same stretch of
    // the screen.
    EXPECT_EQ(std::string_view("Ставка -       "_text), "  Stake:       ");
    EXPECT_EQ(helpFileName(), "kestrom.en.hlp");
}

// English punctuation: no blank before "?", ":" or "!", and a blank after every comma.
TEST_F(Catalogues, EnglishPunctuationIsEnglish) {
    lookUp(BUILD_LOCALE_DIRECTORY, "en");
    for (std::size_t index = 0; index < gameTextCount; ++index) {
        std::string_view text = shownGameText(index);
        for (std::string_view blankBefore : {" ?", " :", " !"})
            EXPECT_EQ(text.find(blankBefore), std::string_view::npos) << "\"" << text << "\": \"" << blankBefore << "\"";
        // A comma at the very end passes, and that test comes first so that text[comma + 1] is
        // read only inside the text.
        for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', comma + 1))
            EXPECT_TRUE(comma + 1 == text.size() || text[comma + 1] == ' ') << "\"" << text << "\": a comma without a blank";
    }
}

TEST_F(Catalogues, TheSizeNoticeIsInTheChosenLanguage) {
    // Nothing has been looked up yet, so this is the Russian a game starts with.
    EXPECT_EQ(sizeNotice(60, 20), std::string("Увеличьте окно терминала до 80 x 25 (сейчас 60 x 20)"_cp866));
    lookUp(BUILD_LOCALE_DIRECTORY, "en");
    EXPECT_EQ(sizeNotice(79, 24), "Enlarge the terminal to 80 x 25 (now 79 x 24)");
}

TEST_F(Catalogues, RussianFirstOrALanguageWithoutCatalogueKeepsEveryTextRussian) {
    // In "ru:en" and "ru_RU:en" Russian ranks first, so the English catalogue must not be used
    // although it exists. "de" has no catalogue here.
    for (const char* languages : {"ru:en", "ru_RU:en", "de"}) {
        lookUp(BUILD_LOCALE_DIRECTORY, languages);
        for (std::size_t index = 0; index < gameTextCount; ++index)
            EXPECT_EQ(shownGameText(index), russian(index)) << languages << ": " << gameTextSources[index].russian;
        EXPECT_EQ(helpFileName(), "kestrom.hlp") << languages;
    }
}

TEST_F(Catalogues, ABrokenCatalogueLeavesTheTextsRussian) {
    // The first four bytes are the magic number of a compiled catalogue, so the file looks like
    // one until the rest is read. The length of 21 takes in the closing NUL.
    directory_.file("xx/LC_MESSAGES/kestrom.mo", std::string("\xde\x12\x04\x95 not a catalogue", 21));
    lookUp(directory_.path.string(), "xx");
    EXPECT_EQ(std::string_view("Выход"_text), "Выход"_cp866);
    EXPECT_EQ(helpFileName(), "kestrom.hlp");
}

// A fresh game forgets the language chosen: the texts looked up again are Russian.
TEST_F(Catalogues, AFreshGameForgetsTheLanguageChosen) {
    lookUp(BUILD_LOCALE_DIRECTORY, "en");
    ASSERT_EQ(std::string_view("Выход"_text), "Exit");
    resetGame();
    EXPECT_EQ(std::string_view("Выход"_text), "Выход"_cp866);
    // Looking the texts up again shows that the language itself was forgotten, not only the texts
    // replaced.
    lookUpGameTexts();
    EXPECT_EQ(std::string_view("Выход"_text), "Выход"_cp866);
    EXPECT_EQ(helpFileName(), "kestrom.hlp");
}

// One translation of five cells for a place of four, one that fits, and a help file name with a
// path in it.
constexpr const char* tooLongEntries =
    "msgid \"Звук\"\nmsgstr \"Sound\"\n"
    "msgid \"Выход\"\nmsgstr \"Exit\"\n"
    "msgid \"kestrom.hlp\"\nmsgstr \"../kestrom.hlp\"\n";

TEST_F(Catalogues, ATranslationThatDoesNotFitIsPassedOverAndTheOthersKept) {
    // Each entry is judged by itself: "Exit" is taken while its two neighbours fall back to
    // Russian.
    lookUp(compiled(tooLongEntries), "xx");
    EXPECT_EQ(std::string_view("Звук"_text), "Звук"_cp866);
    EXPECT_EQ(std::string_view("Выход"_text), "Exit");
    EXPECT_EQ(helpFileName(), "kestrom.hlp");
    useRussianTexts();
    EXPECT_EQ(std::string_view("Выход"_text), "Выход"_cp866);
}

// The check's exit status and what it wrote.
std::pair<int, std::string> check(const std::string& directory, const char* language) {
    // popen reads only standard output, so the error output is joined to it. The quotes keep a
    // directory with blanks in one argument.
    std::string command = std::string(CHECK_CATALOGUE) + " '" + directory + "' " + language + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    int status = pclose(pipe);
    // pclose returns a wait status, not the exit code. -1 stands for a check that did not exit
    // normally and cannot equal a real code, which is 0 to 255.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST_F(Catalogues, TheBuildsCheckRefusesATooLongTranslationNamingItAndPassesEnglish) {
    auto [refused, report] = check(compiled(tooLongEntries), "xx");
    EXPECT_EQ(refused, 1);
    // The whole report is compared, so a line about the fitting "Exit" would fail as well.
    EXPECT_EQ(report,
              "xx.po: \"Звук\" (key bar, after F4) as \"Sound\": 5 cells where only 4 fit\n"
              "xx.po: \"kestrom.hlp\" as \"../kestrom.hlp\": not a plain file name\n");
    auto [passed, nothing] = check(BUILD_LOCALE_DIRECTORY, "en");
    EXPECT_EQ(passed, 0) << nothing;
    EXPECT_EQ(nothing, "");
}

}  // namespace
