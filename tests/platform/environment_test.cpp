#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "platform/environment.h"
#include "temp_directory.h"

namespace {

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.path);
    }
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

TEST_F(EnvironmentTest, GetEnvironmentGivesTheValueOrEmpty) {
    ::setenv("KESTROM_TEST_VALUE", "a:b", 1);
    ::unsetenv("KESTROM_TEST_UNSET");
    EXPECT_EQ(getEnvironment("KESTROM_TEST_VALUE"), "a:b");
    EXPECT_EQ(getEnvironment("KESTROM_TEST_UNSET"), "");
}
