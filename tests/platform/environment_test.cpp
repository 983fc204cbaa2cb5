// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/environment.h"
#include "tests/support/temp_directory.h"

namespace {

// Checks how a file is looked up by name along a colon-separated directory list, and how
// environment variables are read. Each test runs inside a temporary directory made current, so
// relative names resolve there. The parameterized cases create their files, run one search and
// compare the path returned, which keeps the spelling found on disk. An empty result means nothing
// was found.
class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.path);
    }
    // The working directory has to be left before dir is destroyed, which happens after this, and
    // later tests need the old one back.
    void TearDown() override { std::filesystem::current_path(previous_); }
    TempDirectory dir;

private:
    std::filesystem::path previous_;
};

}  // namespace

TEST_F(EnvironmentTest, SearchTriesTheNameThenEachDirectoryInOrder) {
    std::string first = dir / "first";
    std::string second = dir / "second";
    dir.file("second/kestrom.hlp", "2");
    dir.file("third/kestrom.hlp", "3");
    std::filesystem::create_directories(first);
    std::string list = first + ":" + second + "/:" + (dir / "third");
    // The directory first exists but lacks the file, so the search moves on to second and stops
    // before third.
    EXPECT_EQ(searchFile("kestrom.hlp", list), second + "/kestrom.hlp");  // no "/" doubled
    dir.file("kestrom.hlp", "here");
    EXPECT_EQ(searchFile("kestrom.hlp", list), "kestrom.hlp");
}

TEST_F(EnvironmentTest, DirectoriesAndEmptyEntriesAreNotFound) {
    std::filesystem::create_directories(dir / "a/game.sav");
    EXPECT_EQ(searchFile("game.sav", "::" + (dir / "a") + ":"), "");
    EXPECT_EQ(searchFile("game.sav", ""), "");
    EXPECT_EQ(searchFile("", dir.path.string()), "");
    dir.file("sub/g.sav", "");
    EXPECT_EQ(searchFile("sub/g.sav", ""), "sub/g.sav");
}

struct CaseSearch {
    const char* name;
    std::vector<std::string> files;  // made in the current directory (a name ending in "/": a directory)
    std::string searched;
    std::string dirs;  // relative to the current directory
    std::string found;
};

// Googletest finds this overload by argument type and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const CaseSearch& c, std::ostream* os) { *os << c.name; }

class CaseOfLetters : public EnvironmentTest, public ::testing::WithParamInterface<CaseSearch> {};

// Where the exact name is not there, a name that differs only in the case of its letters is.
TEST_P(CaseOfLetters, ExactNameFirstThenOneDifferingOnlyInCase) {
    const CaseSearch& c = GetParam();
    for (const std::string& name : c.files) {
        if (name.back() == '/')
            std::filesystem::create_directories(dir / name);
        else
            dir.file(name, "");
    }
    EXPECT_EQ(searchFile(c.searched, c.dirs), c.found);
}

// Ties are settled by byte order: K (0x4B) sorts before k (0x6B), so KESTROM.hlp wins over
// kestrom.HLP. Directory order outranks exactness: a differently cased match in the current
// directory beats an exact one in bin. Cases with two spellings side by side need a case-sensitive
// file system.
INSTANTIATE_TEST_SUITE_P(
    Search, CaseOfLetters,
    ::testing::Values(
        CaseSearch{"Capitals", {"IVAN.SAV"}, "ivan.sav", "", "IVAN.SAV"},
        CaseSearch{"SmallLetters", {"kestrom.hlp"}, "KESTROM.HLP", "", "kestrom.hlp"},
        CaseSearch{"CyrillicCapitals", {"ИВАН.SAV"}, "иван.sav", "", "ИВАН.SAV"},
        CaseSearch{"CyrillicBeyondTheAlphabetsRun", {"ЁЛКА.sav", "ЄЇЎ.sav"}, "ёлка.sav", "", "ЁЛКА.sav"},
        CaseSearch{"LettersOnlyNotOtherCharacters", {"IVAN_SAV", "ИВАН.SAV"}, "ivan.sav", "", ""},
        CaseSearch{"ExactNameFirst", {"KESTROM.HLP", "kestrom.hlp"}, "kestrom.hlp", "", "kestrom.hlp"},
        CaseSearch{"FirstInByteOrderAmongSeveral", {"kestrom.HLP", "KESTROM.hlp"}, "kestrom.hlp", "",
                   "KESTROM.hlp"},
        CaseSearch{"DirectoriesAreNoFiles", {"IVAN.SAV/", "Ivan.sav"}, "ivan.sav", "", "Ivan.sav"},
        CaseSearch{"OnlyTheLastPartOfTheName", {"sub/IVAN.SAV"}, "sub/ivan.sav", "", "sub/IVAN.SAV"},
        CaseSearch{"AlongTheList", {"bin/KESTROM.HLP"}, "kestrom.hlp", "none:bin", "bin/KESTROM.HLP"},
        CaseSearch{"EachDirectoryInTurn", {"KESTROM.HLP", "bin/kestrom.hlp"}, "kestrom.hlp", "bin",
                   "KESTROM.HLP"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnvironmentTest, GetEnvironmentGivesTheValueOrEmpty) {
    ::setenv("KESTROM_TEST_VALUE", "a:b", 1);
    ::unsetenv("KESTROM_TEST_UNSET");
    EXPECT_EQ(getEnvironment("KESTROM_TEST_VALUE"), "a:b");
    EXPECT_EQ(getEnvironment("KESTROM_TEST_UNSET"), "");
}
