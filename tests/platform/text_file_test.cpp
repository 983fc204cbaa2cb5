// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "hosts/headless/headless_host.h"
#include "platform/text_file.h"
#include "tests/support/temp_directory.h"

namespace {

// Each test gets a reset platform, its own directory and an unopened file. The file is declared
// after the directory and is therefore destroyed first, while the directory still exists.
class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override { resetPlatform(); }
    TempDirectory dir;
    TextFile file;
};

}  // namespace

TEST_F(TextFileTest, FieldsStopAtTheLineEndAndSeekLineEndSkipsBlanks) {
    // The literal is split after \x1A because the hex escape would otherwise take in the digits
    // 999.
    openRead(file, dir.file("a.sav", "136162 17\r\n021\x1A" "999"));
    // The width alone separates the fields here: "136162" is read as 136 and then 162.
    EXPECT_EQ(readField(file, 3), "136");
    EXPECT_FALSE(seekLineEnd(file));
    EXPECT_EQ(readField(file, 3), "162");
    EXPECT_FALSE(seekLineEnd(file));  // the blank is skipped, "17" follows
    EXPECT_EQ(readField(file, 3), "17");
    EXPECT_TRUE(seekLineEnd(file));
    EXPECT_EQ(readField(file, 255), "");  // stops before 13
    // readField does not step over a line end, so without this call the next read would be empty
    // as well.
    skipLine(file);
    EXPECT_EQ(readField(file, 255), "021");  // stops before 26
    EXPECT_TRUE(seekLineEnd(file));
    EXPECT_TRUE(atFileEnd(file));  // code 26 ends the text
    closeFile(file);
}

// CR LF, a lone CR and a lone LF (a Unix editor's) each end a line.
TEST_F(TextFileTest, SkipLineTakesALoneCarriageReturnOrLineFeedAndTheLineFeedAfterACarriageReturn) {
    // The line ends in order are a lone CR, CR LF, a lone LF and a lone LF. CR LF has to count as
    // one, or an extra empty line would appear before the real one.
    openRead(file, dir.file("b", "ab\rcd\r\n\nef \ngh"));
    skipLine(file);
    EXPECT_EQ(readField(file, 9), "cd");
    skipLine(file);
    EXPECT_TRUE(seekLineEnd(file));  // the empty line of a lone 10
    skipLine(file);
    // A field keeps its trailing blank; only seekLineEnd passes over blanks.
    EXPECT_EQ(readField(file, 9), "ef ");
    EXPECT_TRUE(seekLineEnd(file));
    skipLine(file);
    EXPECT_EQ(readField(file, 9), "gh");
    EXPECT_TRUE(atFileEnd(file));
    skipLine(file);  // at the end: nothing to skip, no error
    EXPECT_TRUE(seekLineEnd(file));
    closeFile(file);
}

TEST_F(TextFileTest, WritesExactBytesWithDosLineEnds) {
    std::string path = dir / "GAME1.sav";
    openWrite(file, path);
    writeText(file, "136000");
    writeLine(file);
    writeText(file, "021");
    closeFile(file);
    // closeFile adds neither a line end nor a code 26 after the last text.
    EXPECT_EQ(readWhole(path), "136000\r\n021");
}

TEST_F(TextFileTest, AnUnfinishedWriteLeavesTheOldFileAndNoLeftovers) {
    std::string path = dir.file("keep.sav", "old");
    {
        // The inner scope destroys the file without closeFile, which must drop the new text. The
        // single directory entry counted below shows that no temporary file stays behind.
        TextFile unfinished;
        openWrite(unfinished, path);
        writeText(unfinished, "new");
    }
    EXPECT_EQ(readWhole(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

TEST_F(TextFileTest, FailuresStopWithTheRunTimeErrorOfTheirKind) {
    std::string regular = dir.file("plain", "x");
    std::string directory = dir / "sub";
    std::filesystem::create_directory(directory);
    std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::function<void()> action;
        int code;
    };
    // The code depends on what is in the way: 2 for a missing file or directory, 3 for a path that
    // leads through a regular file, 5 for something that is not a regular file. The pipe has no
    // writer, so an ordinary blocking open for reading would hang the test.
    for (const Case& c : {
             Case{"missing", [&] { openRead(file, dir / "none.sav"); }, 2},
             Case{"under a file", [&] { openWrite(file, regular + "/x.sav"); }, 3},
             Case{"missing dir", [&] { openWrite(file, dir / "no/x.sav"); }, 2},
             Case{"directory read", [&] { openRead(file, directory); }, 5},
             Case{"directory write", [&] { openWrite(file, directory); }, 5},
             Case{"fifo, without blocking", [&] { openRead(file, fifo); }, 5},
         }) {
        ProgramExit exit = runProgram(c.action);
        EXPECT_EQ(exit.code, c.code) << c.what;
        EXPECT_EQ(exit.finalText.rfind("Runtime error", 0), 0u) << c.what;
    }
    EXPECT_EQ(readWhole(regular), "x");
}

TEST_F(TextFileTest, AReportedFailureIsKeptForIoResultAndLeavesTheOldFile) {
    std::string kept = dir.file("keep.sav", "old");
    // With report, a failure is stored for ioResult instead of ending the program, so these calls
    // need no runProgram around them.
    file.onError = FileErrors::report;

    openWrite(file, kept + "/x.sav");  // under a regular file: cannot be created
    writeText(file, "new");            // no open file: does nothing
    closeFile(file);
    EXPECT_EQ(ioResult(file), 3);  // the first failure, not the later "not open"
    EXPECT_EQ(ioResult(file), 0);  // cleared by reading it

    openRead(file, dir / "none.sav");
    // After a failed open, reads behave as at the end of an empty file, so a loop that runs until
    // atFileEnd still finishes.
    EXPECT_EQ(readField(file, 3), "");
    EXPECT_TRUE(seekLineEnd(file));
    EXPECT_TRUE(atFileEnd(file));
    closeFile(file);
    // Neither the reads nor closeFile replaced the 2 from the failed open.
    EXPECT_EQ(ioResult(file), 2);

    openRead(file, kept);
    writeText(file, "new");  // a file opened for reading takes no output
    // The refused write leaves 105, and the file on disk keeps its text.
    EXPECT_EQ(ioResult(file), 105);
    EXPECT_EQ(readWhole(kept), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}
