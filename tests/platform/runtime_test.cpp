// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "hosts/headless/headless_host.h"
#include "platform/runtime.h"

// Checks how a program's end is reported: the text built from an error number and address, and the
// exit code and final text that runProgram hands back after a runtime error or a halt.
TEST(Runtime, ReportNamesTheErrorAndTheCodeAddress) {
    EXPECT_EQ(runtimeErrorReport(2, 0x000102A4), "Runtime error 002 at 0001:02A4.\r\n");
    EXPECT_EQ(runtimeErrorReport(101, 0xBEEF0010), "Runtime error 101 at BEEF:0010.\r\n");
}

TEST(Runtime, RuntimeErrorExitsWithItsNumberAndReport) {
    resetPlatform();
    ProgramExit exit = runProgram([] { runtimeError(5); });
    EXPECT_EQ(exit.code, 5);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(exit.finalText.rfind("Runtime error 005 at ", 0), 0u);
    EXPECT_EQ(exit.finalText.substr(exit.finalText.size() - 3), ".\r\n");
}

TEST(Runtime, HaltProgramExitsQuietly) {
    resetPlatform();
    ProgramExit exit = runProgram([] { haltProgram(1); });
    EXPECT_EQ(exit.code, 1);
    EXPECT_EQ(exit.finalText, "");
}
