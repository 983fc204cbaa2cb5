// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "hosts/headless/headless_host.h"
#include "platform/video.h"
#include "tests/support/headless_screen.h"

namespace {

struct Cursor {
    int column, row;  // 1-based
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

Cursor cursor() { return {shownScreen().page.cursorColumn + 1, shownScreen().page.cursorRow + 1}; }

void placeCursor(int column, int row) {
    VideoRegisters regs;
    regs.ah = 0x02;
    regs.dl = static_cast<std::uint8_t>(column - 1);
    regs.dh = static_cast<std::uint8_t>(row - 1);
    videoInterrupt(regs);
}

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { resetPlatform(); }
};

}  // namespace

TEST_F(ConsoleTest, WritesAtTheCursorInTheConsoleColour) {
    consoleTextColor(14);
    consoleTextBackground(1);
    placeCursor(5, 3);
    writeText("ab");
    writeNumber(-42);
    EXPECT_EQ(screenText(5, 3, 5), "ab-42");
    EXPECT_EQ(attributeAt(5, 3), 0x1E);
    EXPECT_EQ(cursor(), (Cursor{10, 3}));
}

TEST_F(ConsoleTest, ACursorPlacedOffTheScreenIsIgnoredAndWritesStayOnIt) {
    placeCursor(5, 3);
    placeCursor(201, 3);
    placeCursor(5, 26);
    EXPECT_EQ(cursor(), (Cursor{5, 3}));
    writeChar('x');
    EXPECT_EQ(characterAt(5, 3), 'x');
}

TEST_F(ConsoleTest, WrapsFromTheLastColumnToTheNextRow) {
    placeCursor(80, 3);
    writeChar('x');
    EXPECT_EQ(characterAt(80, 3), 'x');
    EXPECT_EQ(cursor(), (Cursor{1, 4}));
}

TEST_F(ConsoleTest, WritingTheLastCellScrollsTheWindowAtOnce) {
    placeCursor(1, 1);
    writeChar('T');
    consoleTextBackground(1);
    placeCursor(80, 25);
    writeChar('z');
    EXPECT_EQ(characterAt(80, 24), 'z');
    EXPECT_EQ(characterAt(1, 25), ' ');
    EXPECT_EQ(attributeAt(1, 25), 0x17);  // the new row takes the console colour
    EXPECT_NE(characterAt(1, 1), 'T');    // the top row went out
    EXPECT_EQ(cursor(), (Cursor{1, 25}));
}

TEST_F(ConsoleTest, ControlCodesMoveTheCursorWithoutGlyphs) {
    placeCursor(10, 5);
    writeText("ab\x08" "c");
    EXPECT_EQ(screenText(10, 5, 2), "ac");
    writeChar(13);
    EXPECT_EQ(cursor(), (Cursor{1, 5}));
    writeChar(8);
    EXPECT_EQ(cursor(), (Cursor{1, 5}));  // not past the left edge
    writeChar(10);
    EXPECT_EQ(cursor(), (Cursor{1, 6}));
    placeCursor(7, 25);
    writeChar(10);
    EXPECT_EQ(cursor(), (Cursor{7, 25}));
    EXPECT_EQ(characterAt(10, 4), 'a');  // the line feed on the last row scrolled
}

// A short beep that stops by itself on the speaker's timeline: the game goes on at once.
TEST_F(ConsoleTest, BellBeepsWithoutHoldingTheGameAndLeavesTheCursor) {
    placeCursor(3, 3);
    std::uint32_t rung = logicalNow();
    writeChar(7);
    EXPECT_EQ(logicalNow(), rung);
    EXPECT_EQ(cursor(), (Cursor{3, 3}));
    EXPECT_EQ(characterAt(3, 3), ' ');
    EXPECT_EQ(toneLog(), (std::vector<ToneEvent>{{rung, 800}, {rung + 150, 0}}));
}

TEST_F(ConsoleTest, ColoursOfSixteenAndUpBlink) {
    struct Case {
        std::uint8_t color;
        std::uint8_t attribute;
    };
    for (Case c : {Case{10, 0x1A}, Case{26, 0x9A}, Case{30, 0x9E}, Case{15, 0x1F}, Case{0x8A, 0x9A}}) {
        consoleTextBackground(9);  // background keeps its low three bits: 1
        consoleTextColor(c.color);
        EXPECT_EQ(consoleAttribute(), c.attribute) << int(c.color);
    }
}

TEST_F(ConsoleTest, WindowBoundsWrappingAndScrolling) {
    placeCursor(1, 4);
    writeChar('Q');  // outside the window: must survive its scroll
    consoleWindow(2, 4, 5, 6);
    EXPECT_EQ(cursor(), (Cursor{2, 4}));
    writeText("abcdefghijklm");  // four a row: the third row's end scrolls the window
    EXPECT_EQ(screenRegion(1, 4, 6, 3),
              "Qefgh \n"
              " ijkl \n"
              " m    \n");
    EXPECT_EQ(cursor(), (Cursor{3, 6}));
}

TEST_F(ConsoleTest, LineInputEchoesEditsAndDropsTheText) {
    placeCursor(5, 10);
    scriptText("abc");
    scriptKey(8);
    scriptExtendedKey(59);  // F1 is ignored, its scan code too
    scriptText("xy");
    scriptKey(27);
    scriptText("ok");
    scriptEnter();
    readConsoleLine(10);
    EXPECT_EQ(screenText(5, 10, 5), "ok   ");
    EXPECT_EQ(cursor(), (Cursor{1, 11}));
}

// Keys beyond the echo's room are not taken, so the echo never wraps: what it shows on its row
// is all there is, and Backspace and Esc take all of it back.
TEST_F(ConsoleTest, LineInputKeepsItsEchoWithinItsRoomOnTheRow) {
    struct Case {
        const char* name;
        int column;
        std::size_t room;
        std::vector<std::uint8_t> keys;  // after "abcdefgh"
        const char* shown;               // the eight cells from the column on
    };
    const std::vector<std::uint8_t> eightBackspaces(8, 8);
    const Case cases[] = {
        {"the room", 5, 6, {}, "abcdef  "},
        {"then Backspace and more", 5, 6, {8, 'x', 'y'}, "abcdex  "},
        {"then as many Backspaces as keys", 5, 6, eightBackspaces, "        "},
        {"then Esc", 5, 6, {27}, "        "},
        {"the window's edge before the room", 73, 20, {}, "abcdefg "},
        {"the edge, then Backspaces", 73, 20, eightBackspaces, "        "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlatform();
        placeCursor(c.column, 10);
        scriptText("abcdefgh");
        for (std::uint8_t key : c.keys) scriptKey(key);
        scriptEnter();
        readConsoleLine(c.room);
        EXPECT_EQ(screenText(c.column, 10, 8), c.shown);
        EXPECT_EQ(screenText(1, 11, 80), std::string(80, ' ')) << "the echo wrapped";
        EXPECT_EQ(cursor(), (Cursor{1, 11}));
    }
}
