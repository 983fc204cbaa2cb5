// SPDX-License-Identifier: GPL-2.0-or-later
// Saved games as a player meets them in the real game: a save under a Cyrillic name, the game
// left, a new game started in the same directory, and the save loaded back into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tmux_harness.h"
#include "tmux_steps.h"

namespace {

constexpr auto roundTimeout = 30s;
const std::string blankLine(30, ' ');

// Plays rounds with a stake of 100 until the purse is no longer the starting 10000; gives it.
long playUntilThePurseChanges(TmuxGame& game) {
    for (int round = 0; round < 8; ++round) {
        game.sendText("100");
        EXPECT_TRUE(game.waitForText(43, 7, "100"));
        game.sendKeys("Enter");
        // Over when the result's amount stands on row 23 and the next stake field is empty.
        bool over = game.waitFor(
            [&] { return game.text(31, 23, 30).find('$') != std::string::npos && game.text(43, 7, 6) == "      "; },
            roundTimeout);
        EXPECT_TRUE(over) << "the round did not end; row 23: " << game.text(31, 23, 30);
        std::optional<long> purse = purseShown(game);
        if (!over || !purse) return -1;
        if (*purse != 10000) return *purse;
    }
    ADD_FAILURE() << "the purse stayed 10000 for eight rounds";
    return -1;
}

void typeFileName(TmuxGame& game, std::string_view command, std::string_view name) {
    game.sendKeys(command);
    ASSERT_TRUE(game.waitForText(31, 17, "Введите имя файла : "));
    game.sendText(name);
    ASSERT_TRUE(game.waitForText(51, 17, name));
    game.sendKeys("Enter");
}

void leave(TmuxGame& game) {
    game.sendKeys("F10");
    ASSERT_TRUE(game.waitForText(31, 17, " Вы действительно выходите ?"));
    game.sendText("1");
    EXPECT_EQ(game.waitForExit(), 1);
}

TEST(SavedGamesOnScreen, SaveUnderACyrillicNameLeaveStartAgainAndLoadIt) {
    TmuxGame first;
    enterName(first, "Иван");
    long purse = playUntilThePurseChanges(first);
    ASSERT_GT(purse, 0);

    typeFileName(first, "F2", "ИГРА");
    ASSERT_TRUE(first.waitForText(31, 17, blankLine));
    std::filesystem::path saved = std::filesystem::path(first.directory()) / "ИГРА.sav";
    ASSERT_TRUE(std::filesystem::exists(saved)) << "no UTF-8 named file in " << first.directory();
    std::ifstream in(saved, std::ios::binary);
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(content.size(), 71u);
    EXPECT_EQ(content.substr(0, 50), "136162160173" + std::string(36, '0') + "\r\n");
    EXPECT_EQ(first.text(32, 19, 15), "Ваше имя : Иван");  // the save changes nothing on screen
    leave(first);

    TmuxGame second({}, {}, 80, 25, first.directory());
    enterName(second, "Петр");
    ASSERT_EQ(purseShown(second), 10000);
    second.sendText("55");
    ASSERT_TRUE(second.waitForText(43, 7, "55"));
    typeFileName(second, "F3", "ИГРА");
    EXPECT_TRUE(second.waitFor([&] { return purseShown(second) == purse; })) << second.text(31, 5, 20);
    EXPECT_EQ(second.text(31, 19, 30), " Ваше имя : Иван" + std::string(14, ' '));
    EXPECT_EQ(second.text(43, 7, 6), "      ");  // the stake typed before the load is gone
    EXPECT_EQ(second.text(31, 17, 30), blankLine);
    second.sendText("7");
    EXPECT_TRUE(second.waitForText(43, 7, "7 "));
    leave(second);
}

// Files as a player brings them: a save made on a PC in capitals, one kept write-protected, and
// a link to a file of tebibytes that no saved game can be.
TEST(SavedGamesOnScreen, CapitalsLoadAProtectedSaveStaysAndAHugeFileIsRefusedAtOnce) {
    TmuxGame game;
    enterName(game, "");
    std::filesystem::path directory = game.directory();
    std::ofstream(directory / "IVAN.SAV", std::ios::binary)
        << "136162160173" + std::string(36, '0') + "\r\n048048048048048048053";
    std::ofstream(directory / "RO.sav", std::ios::binary) << "kept";
    std::filesystem::permissions(directory / "RO.sav", std::filesystem::perms::owner_read);
    std::filesystem::create_symlink("/proc/self/pagemap", directory / "PM.sav");

    typeFileName(game, "F3", "ivan");
    EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == 5; })) << game.text(31, 17, 30);
    EXPECT_EQ(game.text(32, 19, 15), "Ваше имя : Иван");

    typeFileName(game, "F2", "RO");
    ASSERT_TRUE(game.waitForText(31, 17, "...пеpеписать 1/да,0/нет."));
    game.sendText("1");
    EXPECT_TRUE(game.waitForText(31, 17, "RO.sav - ошибка записи."));
    std::ifstream kept(directory / "RO.sav", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    EXPECT_EQ(std::filesystem::status(directory / "RO.sav").permissions(), std::filesystem::perms::owner_read);
    ASSERT_TRUE(game.waitForText(31, 17, blankLine));

    typeFileName(game, "F3", "PM");
    EXPECT_TRUE(game.waitForText(31, 17, "PM.sav - ошибка чтения.", 3s));
    ASSERT_TRUE(game.waitForText(31, 17, blankLine));
    leave(game);
}

// Files a Unix editor, a crash or a neighbour in a shared directory leaves: a save rewritten with LF
// line ends loads, an emptied one is refused, a name of characters the keyboard cannot give the
// game is refused, and a link planted to lead nowhere creates nothing.
TEST(SavedGamesOnScreen, AnLfSaveLoadsADamagedOneAnUntypableNameAndALinkToNowhereAreRefused) {
    TmuxGame game;
    enterName(game, "");
    std::filesystem::path directory = game.directory();
    std::ofstream(directory / "LF.sav", std::ios::binary) << "065066" + std::string(42, '0') + "\n048048048048048051048\n";
    std::ofstream(directory / "EMPTY.sav", std::ios::binary);
    std::filesystem::create_directory(directory / "other");
    std::filesystem::create_symlink(directory / "other/newfile", directory / "dng.sav");

    typeFileName(game, "F3", "LF");
    EXPECT_TRUE(game.waitFor([&] { return purseShown(game) == 30; })) << game.text(31, 17, 30);
    EXPECT_EQ(game.text(32, 19, 13), "Ваше имя : AB");

    game.sendText("12");
    ASSERT_TRUE(game.waitForText(43, 7, "12"));
    typeFileName(game, "F3", "EMPTY");
    EXPECT_TRUE(game.waitForText(31, 17, "EMPTY.sav - ошибка чтения."));
    ASSERT_TRUE(game.waitForText(31, 17, blankLine));
    EXPECT_EQ(purseShown(game), 30);
    EXPECT_EQ(game.text(43, 7, 3), "12 ");  // the stake typed before the refused load stays

    game.sendKeys("F2");
    ASSERT_TRUE(game.waitForText(31, 17, "Введите имя файла : "));
    game.sendText("日本語");
    game.sendKeys("Enter");
    EXPECT_TRUE(game.waitForText(31, 17, ".sav - недопустимое имя."));
    ASSERT_TRUE(game.waitForText(31, 17, blankLine));

    typeFileName(game, "F2", "dng");
    EXPECT_TRUE(game.waitForText(31, 17, "dng.sav - ошибка записи."));
    ASSERT_TRUE(game.waitForText(31, 17, blankLine));
    EXPECT_TRUE(std::filesystem::is_empty(directory / "other"));
    EXPECT_FALSE(std::filesystem::exists(directory / ".sav"));
    leave(game);
}

}  // namespace
