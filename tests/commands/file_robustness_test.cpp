// SPDX-License-Identifier: GPL-2.0-or-later
// Saved games and the help file against what a real file system does to them: a saved game that
// is a directory or junk, a help file that is a directory, a current directory that
// is removed, read-only or full. Each is shown on the screen, the bet line then takes a stake, and
// the files already there stay as they were.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cabinet/labels.h"
#include "cabinet/purse_lines.h"
#include "commands/bet_line.h"
#include "commands/help_viewer.h"
#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "hosts/headless/headless_host.h"
#include "tests/support/fresh_cabinet.h"
#include "tests/support/playing_directories.h"

namespace {

namespace fs = std::filesystem;

// A saved game of the player Петр with a purse of 5.
const std::string savedPetr = "143165226224" + std::string(36, '0') + "\r\n048048048048048048053";

std::string playerName() { return {reinterpret_cast<const char*>(gameState.playerName), playerNameLength}; }

// Every file, directory and link under a directory, with the contents of the files.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string& shown = entries[fs::relative(entry.path(), root).string()];
        if (entry.is_symlink())
            shown = "<link to " + fs::read_symlink(entry.path()).string() + ">";
        else
            shown = entry.is_directory() ? "<directory>" : readWhole(entry.path().string());
    }
    return entries;
}

// A tmpfs mounted on a fresh directory while the object lives; mounted() is false where the
// system does not let the test mount one (it needs root with CAP_SYS_ADMIN), and where
// KESTROM_NO_MOUNTS is set: a package build mounts nothing on its build host, even as root.
struct SmallTmpfs {
    fs::path path;
    std::string options;
    std::string failure;

    SmallTmpfs(fs::path where, std::string mountOptions) : path(std::move(where)), options(std::move(mountOptions)) {
        fs::create_directory(path);
        if (std::getenv("KESTROM_NO_MOUNTS") != nullptr)
            failure = "KESTROM_NO_MOUNTS is set: this build mounts nothing";
        else if (::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            failure = std::strerror(errno);
    }
    ~SmallTmpfs() {
        if (mounted()) ::umount2(path.c_str(), MNT_DETACH);
    }
    bool mounted() const { return failure.empty(); }
    std::string skipReason() const {
        return "no tmpfs mounted here (" + failure + "); as root, nothing else makes the file system refuse a save";
    }
    bool makeReadOnly() const {
        return ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
};

// Every test plays in a fresh current directory, PATH naming an empty one, no help file elsewhere.
class FileRobustness : public ::testing::Test {
protected:
    PlayingDirectories directories;
    const TempDirectory& cwd = directories.current;
    std::vector<std::string> rowsShown;  // the message line and the help's message row, as they stood at waits

    void SetUp() override { drawBetLineOf("Иван"_cp866, 10000, ""); }  // the bet line as a round meets it
    void TearDown() override { onEveryWait(nullptr); }

    // The bet line with "12" typed, then the command's keys, then "5" and Enter: it ends on that
    // Enter when the game goes on.
    ProgramExit playBetLine(const std::function<void()>& commandKeys) {
        rowsShown.clear();
        onEveryWait([this] {
            for (const std::string& row : {screenText(31, 17, 30), screenText(3, 10, 75)}) {
                if (std::find(rowsShown.begin(), rowsShown.end(), row) == rowsShown.end()) rowsShown.push_back(row);
            }
        });
        scriptText("12");
        commandKeys();
        scriptText("5");
        scriptEnter();
        ProgramExit end = runProgram([] { enterBet({}); });
        onEveryWait(nullptr);
        return end;
    }

    bool shown(const std::string& text) const {
        return std::any_of(rowsShown.begin(), rowsShown.end(),
                           [&](const std::string& row) { return row.find(text) != std::string::npos; });
    }
};

void command(int functionKey, const std::string& typedName) {
    scriptFunctionKey(functionKey);
    scriptText(typedName);
    scriptEnter();
}

struct FileCase {
    const char* name;
    std::function<void(const TempDirectory&)> make;  // in the current directory
    std::function<void()> keys;
    std::string message;  // shown on row 10 or 17; empty: none
    std::int32_t bet;     // 5 when the stake entry started afresh, 125 when the digits typed stayed
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class FileCases : public FileRobustness, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileCases, ShownAndTheBetLineTakesAStakeWithTheFilesUntouched) {
    const FileCase& c = GetParam();
    c.make(cwd);
    std::map<std::string, std::string> before = tree(cwd.path);
    ProgramExit end = playBetLine(c.keys);
    EXPECT_FALSE(end.scriptExhausted) << "the bet line did not end on the stake's Enter";
    EXPECT_EQ(gameState.bet, c.bet);
    if (c.message.empty()) {
        EXPECT_FALSE(shown(" - ")) << "a message was shown";
    } else {
        EXPECT_TRUE(shown(c.message)) << "never shown: " << c.message;
    }
    EXPECT_GE(gameState.money, 0);
    EXPECT_EQ(screenText(31, 17, 30), std::string(30, ' '));
    EXPECT_EQ(tree(cwd.path), before);
}

std::string junk(std::size_t size) {
    std::mt19937 random(866);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

const FileCase fileCases[] = {
    {"SavedGameThatIsADirectory",
     [](const TempDirectory& dir) {
         fs::create_directory(dir / "G.sav");
         dir.file("G.sav/inside", "kept");
     },
     [] { command(3, "G"); }, "G.sav - не найден.", 5},
    {"SavedGameOfBinaryJunk", [](const TempDirectory& dir) { dir.file("G.sav", junk(1 << 16)); },
     [] { command(3, "G"); }, "G.sav - ошибка чтения.", 125},
    {"HelpFileThatIsADirectory",
     [](const TempDirectory& dir) {
         fs::create_directory(dir / "kestrom.hlp");
         dir.file("kestrom.hlp/inside", "kept");
     },
     [] {
         scriptFunctionKey(1);
         scriptEnter();
     },
     "Файл < kestrom.hlp > не найден !!!", 125},
    // Opens as a regular file, as root too; its first read fails.
    {"HelpFileWhoseReadFails",
     [](const TempDirectory& dir) { fs::create_symlink("/proc/self/mem", dir / "kestrom.hlp"); },
     [] {
         scriptFunctionKey(1);
         scriptEnter();
     },
     "Файл < kestrom.hlp > не читается !!!", 125},
};

INSTANTIATE_TEST_SUITE_P(Files, FileCases, ::testing::ValuesIn(fileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileRobustness, LoadInACurrentDirectoryRemovedMeanwhileFindsNothing) {
    fs::path gone = cwd / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    cwd.file("G.sav", savedPetr);  // beside it, not in it
    fs::remove(gone);
    ProgramExit end = playBetLine([] { command(3, "G"); });
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_TRUE(shown("G.sav - не найден."));
    EXPECT_EQ(gameState.bet, 5);
    EXPECT_EQ(gameState.money, 10000);
    EXPECT_EQ(readWhole(cwd / "G.sav"), savedPetr);
}

TEST_F(FileRobustness, ReadOnlyCurrentDirectoryRefusesTheSaveAndStillLoads) {
    SmallTmpfs readOnly(cwd / "ro", "size=64k");
    if (!readOnly.mounted()) GTEST_SKIP() << readOnly.skipReason();
    std::string old = (readOnly.path / "G.sav").string();
    std::ofstream(old, std::ios::binary) << savedPetr;
    ASSERT_TRUE(readOnly.makeReadOnly()) << std::strerror(errno);
    fs::current_path(readOnly.path);

    ProgramExit end = playBetLine([] {
        command(2, "G");
        scriptText("1");  // overwrite it
    });
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_TRUE(shown("G.sav - ошибка записи."));
    EXPECT_EQ(gameState.bet, 125);
    EXPECT_EQ(tree(readOnly.path), (std::map<std::string, std::string>{{"G.sav", savedPetr}}));

    end = playBetLine([] { command(3, "G"); });
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_EQ(playerName(), std::string("Петр"_cp866) + std::string(12, '\0'));
    EXPECT_EQ(gameState.money, 5);
    EXPECT_EQ(gameState.bet, 5);
}

TEST_F(FileRobustness, FullDiskRefusesTheSaveAndLeavesNoFileBehind) {
    SmallTmpfs full(cwd / "full", "size=16k");
    if (!full.mounted()) GTEST_SKIP() << full.skipReason();
    std::string old = (full.path / "G.sav").string();
    std::ofstream(old, std::ios::binary) << savedPetr;
    {
        // Fills every page that is left.
        std::ofstream filler(full.path / "filler", std::ios::binary);
        filler.rdbuf()->pubsetbuf(nullptr, 0);
        while (filler.put('x')) {
        }
    }
    std::map<std::string, std::string> before = tree(full.path);
    ASSERT_GT(before["filler"].size(), 0u);
    fs::current_path(full.path);

    ProgramExit end = playBetLine([] {
        command(2, "G");
        scriptText("1");
        command(2, "NEW");
    });
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_TRUE(shown("G.sav - ошибка записи."));
    EXPECT_TRUE(shown("NEW.sav - ошибка записи."));
    EXPECT_EQ(gameState.bet, 125);
    EXPECT_EQ(tree(full.path), before);
}

}  // namespace
