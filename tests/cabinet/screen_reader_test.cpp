// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen reader hears of whole games on the test host: each prompt once as it comes up,
// never the typed name nor a reel's click, the stake typed and each digit of it, the round's
// result with the symbols by name and the purse after it, the messages, the questions with their
// answers, what a save, a load, Esc, F4 and a declined quit did, the help's page and the game
// over, in Russian words (no Latin look-alikes) and in English; and the large status line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cabinet/screen_reader.h"
#include "fresh_game.h"
#include "platform/cp866.h"
#include "hosts/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/language.h"
#include "playing_directories.h"
#include "shell/game.h"
#include "texts/game_texts.h"

namespace {

using Heard = std::vector<std::string>;

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        setHostSeed(1);
        startScreenReader();
    }
    void TearDown() override { useRussianTexts(); }

    // Plays the scripted keys from the start until the script runs out (or the game ends).
    Heard play() {
        ProgramExit end = runProgram(runGame);
        EXPECT_TRUE(end.scriptExhausted || end.code == 1);
        return readerLog();
    }

    PlayingDirectories directories;
};

// A command that asks for a file's name, answered with this name.
void scriptFileCommand(int functionKey, std::string_view name) {
    scriptFunctionKey(functionKey);
    scriptText(name);
    scriptEnter();
}

// The last texts heard, as many as asked for (all of them when fewer were heard).
Heard lastHeard(const Heard& heard, std::size_t count) {
    return Heard(heard.end() - static_cast<std::ptrdiff_t>(std::min(count, heard.size())), heard.end());
}

// The one round of seed 1 with a stake of 100, as it is heard in Russian.
const Heard roundOfSeedOne = {
    "Ваше имя :", "Ваше имя : Иван", "Ваши деньги-10000 Ставка -", "1", "0", "0",
    "светлое лицо, трефы, трефы. Победа 50$", "Ваши деньги-9950 Ставка -",
};

TEST_F(ScreenReader, HearsARoundFromTheNamePromptToThePurseAfterIt) {
    scriptText("Иван"_cp866);
    scriptEnter();
    scriptText("100");
    scriptEnter();
    EXPECT_EQ(play(), roundOfSeedOne);
}

TEST_F(ScreenReader, HearsTheMessageOfALoadOfAMissingFileAndAsksForTypingOnlyAtThePrompt) {
    std::vector<bool> typingAtWaits;
    onEveryWait([&] { typingAtWaits.push_back(typingWanted()); });
    scriptEnter();
    scriptFileCommand(3, "nofile");
    EXPECT_EQ(lastHeard(play(), 2), (Heard{"Введите имя файла :", "nofile.sav - не найден."}));
    ASSERT_FALSE(typingAtWaits.empty());
    EXPECT_TRUE(typingAtWaits.front());  // the name prompt
    EXPECT_FALSE(typingWanted());        // back at the bet line
    EXPECT_NE(std::count(typingAtWaits.begin(), typingAtWaits.end(), false), 0);
}

TEST_F(ScreenReader, HearsTheExitQuestionEachTimeItIsAsked) {
    scriptEnter();
    scriptFunctionKey(10);
    scriptKey('0');
    scriptFunctionKey(10);
    Heard heard = play();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Вы действительно выходите ? 0 - нет, любая другая клавиша - да"), 2);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Игра продолжается"), 1);
}

TEST_F(ScreenReader, HearsTheOverwriteQuestionOfASecondSaveUnderOneName) {
    scriptEnter();
    for (int save = 0; save < 2; ++save) scriptFileCommand(2, "game");
    EXPECT_EQ(lastHeard(play(), 2),
              (Heard{"game.sav - существует...", "...переписать 1/да,0/нет. 0 - нет, любая другая клавиша - да"}));
}

TEST_F(ScreenReader, HearsTheHelpPageThenTheBetLineAgain) {
    scriptEnter();
    scriptFunctionKey(1);
    scriptEnter();
    EXPECT_EQ(lastHeard(play(), 2), (Heard{"С П Р А В К А\nФайл < kestrom.hlp > не найден !!!\nДля продолжения нажмите ввод",
                                           "Ваши деньги-10000 Ставка -"}));
}

TEST_F(ScreenReader, HearsTheGameOver) {
    scriptEnter();
    scriptText("10001");
    scriptEnter();
    Heard heard = play();
    EXPECT_EQ(heard.back(), "К сожалению,вы покидаете игру!");
}

// The stake typed before the help is still the stake when the bet line comes back: it is heard
// there, and a Backspace says what is left of it.
TEST_F(ScreenReader, HearsTheStakeTypedSoFar) {
    scriptEnter();
    scriptText("50");
    scriptFunctionKey(1);
    scriptEnter();
    scriptKey(keyBackspace);
    scriptKey(keyBackspace);
    EXPECT_EQ(lastHeard(play(), 6), (Heard{"5", "0", "С П Р А В К А\nФайл < kestrom.hlp > не найден !!!\nДля продолжения нажмите ввод",
                                           "Ваши деньги-10000 Ставка - 50", "Ставка - 5", "Ставка -"}));
}

// What each command did, where the screen shows nothing of it.
TEST_F(ScreenReader, HearsSavesLoadsEscAndTheSoundSwitch) {
    scriptEnter();
    scriptFileCommand(2, "OLGA");
    scriptFunctionKey(2);
    scriptKey(keyEscape);
    scriptFunctionKey(4);
    scriptFunctionKey(4);
    scriptFileCommand(2, "OLGA");
    scriptKey('1');
    scriptFileCommand(3, "OLGA");
    Heard heard = play();
    const Heard expected = {
        "Введите имя файла :", "OLGA.sav - сохранено.", "Введите имя файла :", "Отменено.", "Звук выключен", "Звук включён",
        "Введите имя файла :", "OLGA.sav - существует...", "...переписать 1/да,0/нет. 0 - нет, любая другая клавиша - да",
        "OLGA.sav - сохранено.", "Введите имя файла :", "OLGA.sav - загружено.",
    };
    ASSERT_GE(heard.size(), expected.size());
    EXPECT_EQ(Heard(heard.end() - static_cast<std::ptrdiff_t>(expected.size()), heard.end()), expected);
}

// The large line: the purse, the stake typed and the lit result, as the screen changes.
TEST_F(ScreenReader, KeepsTheStatusLineWithThePurseTheStakeAndTheResult) {
    std::vector<StatusText> lines;
    onEveryWait([&] {
        if (lines.empty() || lines.back() != statusText()) lines.push_back(statusText());
    });
    scriptText("Иван"_cp866);
    scriptEnter();
    scriptText("100");
    scriptEnter();
    play();
    auto shown = [&](const StatusText& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(shown({"Ваши деньги-10000", "Ставка - 10", ""}));
    EXPECT_TRUE(shown({"Ваши деньги-9900", "Ставка - 100", ""}));  // the stake has left the purse
    EXPECT_EQ(statusText(), (StatusText{"Ваши деньги-9950", "Ставка -", "Победа 50$"}));
}

TEST_F(ScreenReader, HearsTheGameInEnglish) {
    useCatalogues(BUILD_LOCALE_DIRECTORY);
    chooseLanguage("en");
    lookUpGameTexts();
    scriptText("Ivan");
    scriptEnter();
    scriptText("100");
    scriptEnter();
    scriptFunctionKey(10);
    scriptKey('0');
    scriptFileCommand(2, "Ivan");
    scriptFunctionKey(4);
    Heard heard = play();
    ::unsetenv("LANGUAGE");
    EXPECT_EQ(heard, (Heard{"Your name:", "Your name: Ivan", "Your money: 10000 Stake:", "1", "0", "0",
                            "white face, clubs, clubs. Win 50$", "Your money: 9950 Stake:",
                            "Do you really want to quit? 0 - no, any other key - yes", "The game goes on",
                            "Enter a file name:", "Ivan.sav saved.", "Sound off"}));
}

}  // namespace
