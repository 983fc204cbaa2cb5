// SPDX-License-Identifier: GPL-2.0-or-later
// Replays: a game recorded on the test host and played back from its file alone, in another
// directory, gives the same screen at every round's end and at the end, and the same tones; the
// reader refuses a file that is not whole and unchanged, saying what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fresh_game.h"
#include "hosts/headless/headless_host.h"
#include "platform/environment.h"
#include "platform/replay.h"
#include "platform/replay_file.h"
#include "platform/text_file.h"
#include "platform/utf8.h"
#include "platform/video.h"
#include "playing_directories.h"
#include "shell/game.h"
#include "temp_directory.h"

namespace {

struct GameSeen {
    std::vector<std::string> roundScreens;
    std::string lastScreen;
    std::vector<ToneEvent> tones;
    int exitCode = 0;
};

GameSeen* seen = nullptr;

// Every cell's character and attribute, as the screen shows them.
std::string screenCells() {
    std::string cells;
    for (int row = 1; row <= videoRows; ++row) {
        for (int column = 1; column <= videoColumns; ++column) {
            cells += static_cast<char>(characterAt(column, row));
            cells += static_cast<char>(attributeAt(column, row));
        }
    }
    return cells;
}

void keepRoundScreen(int) { seen->roundScreens.push_back(screenCells()); }

GameSeen playGame() {
    GameSeen game;
    seen = &game;
    setRoundEndHook(keepRoundScreen);
    game.exitCode = runProgram(runGame).code;
    game.lastScreen = screenCells();
    game.tones = toneLog();
    seen = nullptr;
    return game;
}

void press(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) scriptPress(typedKey(decodeUtf8(utf8, at)));
}
void press(PcKey key) { scriptPress(KeyEvent{key}); }

// A game of two rounds with a key typed during the first spin, a save under an existing name
// answered both ways, a load under the name in capitals and the sound switched off; then F10
// answered "no", then "yes".
void scriptRecordedGame() {
    setHostSeed(20270101);
    press("Иван");
    press(PcKey::enter);
    press("100");
    press(PcKey::enter);
    scriptPress(typedKey(U'7'), 900);  // while the reels spin
    press(PcKey::backspace);
    press(PcKey::f2);
    press("Bob");
    press(PcKey::enter);
    press(PcKey::f2);
    press("Bob");
    press(PcKey::enter);
    press("0");
    press(PcKey::escape);
    press(PcKey::f3);
    press("BOB");
    press(PcKey::enter);
    press(PcKey::f4);
    press("50");
    press(PcKey::enter);
    press(PcKey::f10);
    press("0");
    press(PcKey::f10);
    press("1");
}

struct Recorded {
    GameSeen game;
    std::string text;
};

Recorded recordGame(const TempDirectory& keep) {
    PlayingDirectories directories;
    resetGame();
    scriptRecordedGame();
    std::string error;
    EXPECT_TRUE(startRecording(keep / "game.replay", "test", error)) << error;
    GameSeen game = playGame();
    stopRecording();
    return {game, readWhole(keep / "game.replay")};
}

GameSeen playBack(const std::string& text) {
    resetGame();
    ReplayOrError read = readReplay(text);
    EXPECT_TRUE(read.replay) << read.error;
    if (!read.replay) return {};
    startPlayback(*read.replay, replayAsFastAsPossible);
    return playGame();
}

TEST(Replay, PlaysBackTheGameItRecordedFromItsFileAlone) {
    TempDirectory keep;
    Recorded recorded = recordGame(keep);
    ASSERT_EQ(recorded.game.exitCode, 1);
    ASSERT_EQ(recorded.game.roundScreens.size(), 2u);
    EXPECT_NE(recorded.text.find("file found "), std::string::npos) << recorded.text;
    EXPECT_NE(recorded.text.find("\"BOB.sav\""), std::string::npos) << recorded.text;

    PlayingDirectories elsewhere;  // without the saved game
    GameSeen played = playBack(recorded.text);
    EXPECT_EQ(played.exitCode, 1);
    EXPECT_EQ(played.roundScreens, recorded.game.roundScreens);
    EXPECT_EQ(played.lastScreen, recorded.game.lastScreen);
    EXPECT_EQ(played.tones, recorded.game.tones);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.current.path)) << "a replay wrote a file";
}

// The overwrite question names the file a link leads to: played back where no such link is, it
// names what the recorded game named.
TEST(Replay, TheQuestionAboutALinkNamesTheFileTheRecordedGameNamed) {
    auto scriptSaveOntoLink = [] {
        setHostSeed(7);
        press("Иван");
        press(PcKey::enter);
        press(PcKey::f2);
        press("GAME");
        press(PcKey::enter);
        press("0");
        press(PcKey::escape);
        press(PcKey::f10);
        press("1");
    };
    auto questionsAsked = [](std::vector<std::string>& lines) {
        onEveryWait([&lines] {
            std::string line = screenText(31, 17, 30);
            if (line.find("существует") != std::string::npos && (lines.empty() || lines.back() != line))
                lines.push_back(line);
        });
    };
    TempDirectory keep;
    std::vector<std::string> recorded, played;
    {
        PlayingDirectories directories;
        directories.current.file("saves/real.sav", "old");
        std::filesystem::create_symlink("saves/real.sav", directories.current / "GAME.sav");
        resetGame();
        scriptSaveOntoLink();
        questionsAsked(recorded);
        std::string error;
        ASSERT_TRUE(startRecording(keep / "game.replay", "test", error)) << error;
        runProgram(runGame);
        stopRecording();
    }
    std::string text = readWhole(keep / "game.replay");
    EXPECT_NE(text.find(" file replaces "), std::string::npos) << text;
    ASSERT_EQ(recorded, std::vector<std::string>{"saves/real.sav - существует..."});

    PlayingDirectories elsewhere;
    resetGame();
    ReplayOrError read = readReplay(text);
    ASSERT_TRUE(read.replay) << read.error;
    questionsAsked(played);
    startPlayback(*read.replay, replayAsFastAsPossible);
    runProgram(runGame);
    EXPECT_EQ(played, recorded);
}

// The load reads the saved game once, at the search: a change on the disk before the load cannot
// make the game read what its replay does not hold.
TEST(Replay, WhileRecordingALoadReadsWhatTheSearchFoundAndTheReplayKeeps) {
    PlayingDirectories directories;
    resetGame();
    directories.current.file("bob.sav", "first");
    startRecordingInMemory("test");
    std::string found = searchFile("bob.sav", "");
    directories.current.file("bob.sav", "second");
    TextFile file;
    openRead(file, found);
    EXPECT_EQ(std::string(readField(file, 255).view()), "first");
    closeFile(file);
    stopRecording();
}

TEST(Replay, RecordedInMemoryIsTheFileTheRecordingWrites) {
    TempDirectory keep;
    std::string written = recordGame(keep).text;
    PlayingDirectories directories;
    resetGame();
    scriptRecordedGame();
    startRecordingInMemory("test");
    runProgram(runGame);
    stopRecording();  // the game's end, as a host's exit writes it
    EXPECT_EQ(recordedReplayText(), written);
}

TEST(Replay, AFileCutAtARoundsEndPlaysTheRoundsItHolds) {
    TempDirectory keep;
    Recorded recorded = recordGame(keep);
    std::size_t firstRound = recorded.text.find("round 1\n");
    ASSERT_NE(firstRound, std::string::npos);
    std::size_t check = recorded.text.find('\n', recorded.text.find("check ", firstRound)) + 1;

    GameSeen played = playBack(recorded.text.substr(0, check));
    EXPECT_EQ(played.exitCode, 0);  // the replay is over, the game waits for a key
    ASSERT_EQ(played.roundScreens.size(), 1u);
    EXPECT_EQ(played.roundScreens[0], recorded.game.roundScreens[0]);
}

TEST(Replay, WhoseSavedGamesDoNotFollowItsKeysEndsWithTwoSayingSo) {
    Replay replay;
    replay.gameVersion = "test";
    replay.language = "ru";
    for (KeyEvent key : {typedKey(U'A'), KeyEvent{PcKey::enter}, KeyEvent{PcKey::f3}, typedKey(U'b'), KeyEvent{PcKey::enter}}) {
        ReplayEvent pressed;
        pressed.key = key;
        replay.events.push_back(pressed);
    }
    ReplayEvent search;
    search.kind = ReplayEvent::Kind::fileMissing;
    search.name = "ann.sav";
    replay.events.push_back(search);
    replay.ended = true;
    PlayingDirectories directories;
    resetGame();
    startPlayback(*readReplay(replayText(replay)).replay, replayAsFastAsPossible);
    ProgramExit exit = runProgram(runGame);
    EXPECT_EQ(exit.code, 2);
    EXPECT_NE(exit.finalText.find("do not follow its keys (at \"b.sav\")"), std::string::npos) << exit.finalText;
}

TEST(ReplayKeys, EveryKeyIsWrittenAsTheKeyContractNamesItAndReadBack) {
    KeyEvent ctrlAltX = typedKey(U'x');
    ctrlAltX.ctrl = ctrlAltX.alt = true;
    KeyEvent ctrlKeypadPlus{PcKey::keypadPlus};
    ctrlKeypadPlus.ctrl = true;
    KeyEvent shiftF1{PcKey::f1};
    shiftF1.shift = true;
    struct Case {
        KeyEvent event;
        std::string name;
    } cases[] = {
        {typedKey(U'ж'), "\"ж\""},        {typedKey(U'"'), "\"\"\""},          {typedKey(U' '), "\" \""},
        {shiftF1, "Shift+F1"},            {ctrlAltX, "Ctrl+Alt+\"x\""},         {ctrlKeypadPlus, "Ctrl+Keypad+"},
        {KeyEvent{PcKey::enter}, "Enter"}, {typedKey(U'☺'), "\"☺\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replayKeyName(c.event), c.name);
        std::optional<KeyEvent> read = replayKeyNamed(c.name);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(replayKeyName(*read), c.name);
    }
}

// A file of a head and one round of these lines with its checks right, so that only what the
// case changed is wrong.
std::string checkedFile(const std::string& seed, const std::vector<std::string>& lines, const std::string& format = "1") {
    std::string text = "kestrom-replay " + format + "\ngame 1.0\nseed " + seed + "\nlanguage ru\n";
    text += replayCheckLine(crc32Update(0, text));
    for (const std::string& line : lines) text += line + "\n";
    text += "round 1\n";
    return text + replayCheckLine(crc32Update(0, text));
}

TEST(ReplayReader, RefusesAFileThatIsNotWholeAndUnchangedSayingWhatIsWrong) {
    std::string whole = checkedFile("7", {"10 key \"5\"", "20 key Enter"});
    ASSERT_TRUE(readReplay(whole).replay) << readReplay(whole).error;
    std::string nowWritten = checkedFile("7", {"10 key F2", "30 file replaces 612f622e736176 \"b.sav\""}, "2");
    ASSERT_TRUE(readReplay(nowWritten).replay) << readReplay(nowWritten).error;
    std::string edited = whole;
    edited.replace(edited.find("10 key"), 2, "11");
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {checkedFile("7", {}, "3"), "another format (version \"3\"; this game reads versions 1 to 2)"},
        {checkedFile("7", {}, "01"), "another format (version \"01\""},
        {checkedFile("7", {"20 file replaces 7z \"a.sav\""}), "line 6: the path of a replaced file is not in hex"},
        {checkedFile("7", {"10 key \x1b]0;owned\x07"}), "named \"?]0;owned?\""},  // no escape reaches the terminal
        {whole.substr(0, whole.size() - 4), "cut short"},
        {whole.substr(0, whole.find("round 1")), "cut short"},
        {edited, "line 9: the file was changed after it was recorded"},
        {checkedFile("7", {"10 key Hyper"}), "line 6: no key of the keyboard is named \"Hyper\""},
        {checkedFile("18446744073709551616", {}), "line 3: the seed must be a decimal number"},
        {checkedFile("7", {"20 key A", "10 key B"}), "line 7: the time runs back"},
        {checkedFile("7", {"20 file found 3g \"a.sav\""}), "hexadecimal"},
        {"PK\x03\x04", "no replay of kestrom"},
    };
    for (const Case& c : cases) {
        ReplayOrError read = readReplay(c.text);
        EXPECT_FALSE(read.replay) << c.error;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
    }
}

}  // namespace
