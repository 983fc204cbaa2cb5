// SPDX-License-Identifier: GPL-2.0-or-later
// One reset puts the whole emulated PC back as at power-on, whatever the program did to it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "hosts/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace {

std::vector<std::uint16_t> draws() {
    std::vector<std::uint16_t> values;
    for (int i = 0; i < 8; ++i) values.push_back(randomBelow(1000));
    return values;
}

TEST(PcState, OneResetPutsEveryPartBackAsAtPowerOn) {
    resetPlatform();
    const std::vector<std::uint16_t> freshDraws = draws();
    resetPlatform();
    const std::uint32_t freshGeneration = shownScreen().generation;

    consoleTextColor(14);
    consoleWindow(10, 5, 30, 8);
    writeText("abc");
    keyboardPush('x', 0);
    keyboardSignalBreak();
    delayMs(500);
    seedRandom(42);
    resetPlatform();

    EXPECT_EQ(screenText(10, 5, 3), "   ");
    EXPECT_EQ(shownScreen().page.cursorColumn, 0);
    EXPECT_EQ(shownScreen().generation, freshGeneration);
    EXPECT_EQ(consoleAttribute(), 0x07);
    EXPECT_FALSE(keyboardHasKey());
    EXPECT_FALSE(breakPending());
    EXPECT_EQ(logicalNow(), 0u);
    EXPECT_EQ(draws(), freshDraws);
    writeText("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(shownScreen().page.cursorRow, 24);  // the window is the whole screen again
}

}  // namespace
