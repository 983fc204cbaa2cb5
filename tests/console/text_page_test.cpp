// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "console/text_page.h"
#include "fresh_game.h"
#include "platform/console.h"
#include "hosts/headless/headless_host.h"
#include "platform/pc_state.h"
#include "platform/video.h"

namespace {

// Checks window, cursor and colour operations on text pages by calling them and then reading back
// three things: the page records, the console's cursor and attribute, and the characters on
// screen. These live in state shared between tests, so the fixture resets the game before each
// one. Tests give positions counted from 1, while the records and page cursors count from 0. A
// refused call is tested by first putting known values in place and then showing they are
// unchanged.
struct Position {
    int column, row;  // absolute, 1-based
    friend bool operator==(const Position&, const Position&) = default;
};

// Adds 1 to the stored zero-based cursor, and ignores any window, so results compare directly with
// absolute screen positions.
Position cursor() { return {shownScreen().page.cursorColumn + 1, shownScreen().page.cursorRow + 1}; }

bool sameRecord(const PageState& a, const PageState& b) {
    return a.attribute == b.attribute && a.cursorStart == b.cursorStart && a.cursorEnd == b.cursorEnd &&
           a.cursorVisible == b.cursorVisible && a.left == b.left && a.top == b.top && a.right == b.right &&
           a.bottom == b.bottom;
}

class TextPageTest : public ::testing::Test {
protected:
    // Without this, a window, colour or cursor left by one test would change the starting point of
    // the next.
    void SetUp() override { resetGame(); }
};

}  // namespace

TEST_F(TextPageTest, RecordsStartAsTheWholeGreyScreenWithAVisibleCursor) {
    for (const PageState& state : pageStates) EXPECT_TRUE(sameRecord(state, PageState{7, 6, 7, 1, 0, 0, 79, 24}));
    EXPECT_EQ(currentPage, 0);
}

TEST_F(TextPageTest, GotoOffTheScreenLeavesTheCursor) {
    pageGotoXY(10, 12);
    for (auto [x, y] : {std::pair{81, 1}, {1, 26}, {0, 5}, {5, 0}}) {
        pageGotoXY(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
        EXPECT_EQ(cursor(), (Position{10, 12})) << x << "," << y;
    }
    pageGotoXY(80, 25);
    EXPECT_EQ(cursor(), (Position{80, 25}));
}

TEST_F(TextPageTest, InvalidWindowsChangeNothing) {
    // An accepted window moves the cursor to its top left corner, so starting away from (1,1) lets
    // a wrongly accepted full-width window show up.
    pageGotoXY(3, 3);
    // The first two are one column wide and one row high, which is too small; the others step
    // outside the screen or have their right edge left of the left one.
    for (auto [x1, y1, x2, y2] : {std::array{5, 5, 5, 10}, {1, 7, 80, 7}, {0, 1, 80, 25}, {1, 1, 81, 25},
                                   {10, 1, 9, 25}, {1, 0, 80, 25}, {1, 1, 80, 26}}) {
        pageWindow(x1, y1, x2, y2);
        EXPECT_TRUE(sameRecord(pageStates[0], PageState{})) << x1 << "," << y1 << "," << x2 << "," << y2;
        EXPECT_EQ(cursor(), (Position{3, 3}));
    }
    pageGotoXY(80, 3);
    writeText("ab");  // the console window is still the whole screen: wraps to column 1
    EXPECT_EQ(characterAt(1, 4), 'b');
}

TEST_F(TextPageTest, PositionsAreRelativeToTheWindow) {
    pageWindow(2, 4, 79, 15);
    EXPECT_EQ(cursor(), (Position{2, 4}));
    EXPECT_EQ(pageWhereX(), 1);
    EXPECT_EQ(pageWhereY(), 1);
    // Column 79 from a left edge of 2 is absolute 2 + 79 - 1 = 80, and row 12 from a top of 4 is
    // 15.
    pageGotoXY(79, 12);
    EXPECT_EQ(cursor(), (Position{80, 15}));  // right of the window, still on the screen
    pageGotoXY(80, 1);
    EXPECT_EQ(cursor(), (Position{80, 15}));  // absolute column 81: ignored
    pageGotoXY(1, 1);
    EXPECT_EQ(cursor(), (Position{2, 4}));
    pageGotoXY(78, 12);
    writeText("xy");  // x fills the window's last cell: the window scrolls, y starts its new row
    EXPECT_EQ(characterAt(79, 14), 'x');
    EXPECT_EQ(characterAt(2, 15), 'y');
    EXPECT_EQ(characterAt(80, 15), ' ');
}

TEST_F(TextPageTest, ClearWindowFillsWithThePageAttributeAndGoesHome) {
    pageGotoXY(40, 20);
    writeText("junk");
    pageTextColor(15);
    pageTextBackground(1);
    pageClearWindow();
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(characterAt(column, row), ' ');
            // White 15 in the low four bits and background 1 above them give 0x1F.
            ASSERT_EQ(attributeAt(column, row), 0x1F);
        }
    EXPECT_EQ(cursor(), (Position{1, 1}));
}

TEST_F(TextPageTest, ClearingTheUpperFieldTouchesOnlyIt) {
    pageTextBackground(1);
    pageClearWindow();
    // The two letters sit just left of and just below the window cleared next, so a fill one cell
    // too wide or too tall would erase one.
    pageGotoXY(1, 4);
    writeChar('L');
    pageGotoXY(2, 16);
    writeChar('B');
    pageTextBackground(4);
    pageWindow(2, 4, 79, 15);
    pageClearWindow();
    // Going back to the full window homes the cursor from (2,4) to (1,1) and leaves the cells as
    // they are.
    pageWindow(1, 1, 80, 25);
    EXPECT_EQ(characterAt(1, 4), 'L');
    EXPECT_EQ(characterAt(2, 16), 'B');
    EXPECT_EQ(attributeAt(2, 4) >> 4, 4);
    EXPECT_EQ(attributeAt(79, 15) >> 4, 4);
    EXPECT_EQ(attributeAt(80, 15) >> 4, 1);
    EXPECT_EQ(cursor(), (Position{1, 1}));
}

TEST_F(TextPageTest, ColourMasksKeepTheOtherHalf) {
    pageTextBackground(9);
    EXPECT_EQ(pageStates[0].attribute, 0x17);  // background 1 from the low three bits
    // 26 is 16 + 10: the record takes 10 beside background 1, giving 0x1A, and the 16 becomes the
    // console's blink bit, 0x80.
    pageTextColor(26);
    EXPECT_EQ(pageStates[0].attribute, 0x1A);  // the record keeps 10 without blink
    EXPECT_EQ(consoleAttribute(), 0x9A);        // the console blinks
    // Here bit 7 is set in the argument itself and does reach the record: 0x80 + 0x10 + 0x0E =
    // 0x9E.
    pageTextColor(0x8E);
    EXPECT_EQ(pageStates[0].attribute, 0x9E);
}

TEST_F(TextPageTest, WhereFollowsTheConsoleWrap) {
    pageGotoXY(80, 3);
    writeChar('w');
    EXPECT_EQ(pageWhereX(), 1);
    EXPECT_EQ(pageWhereY(), 4);
}

TEST_F(TextPageTest, GetCursorRefusesHighPagesAndReportsStoredLines) {
    std::uint8_t column = 99, row = 99, start = 99, end = 99;
    pageGetCursor(4, column, row, start, end);
    // The bytes are added as int, so the sum of 396 does not wrap.
    EXPECT_EQ(column + row + start + end, 4 * 99);
    pageGotoXY(7, 9);
    pageHideCursor();
    pageGetCursor(0, column, row, start, end);
    EXPECT_EQ(column, 7);
    EXPECT_EQ(row, 9);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 7);
    EXPECT_TRUE(shownScreen().cursorHidden);
    EXPECT_EQ(pageStates[0].cursorVisible, 0);
}

TEST_F(TextPageTest, SetCursorChecksPageAndScreenBounds) {
    pageSetCursor(3, 80, 25);
    EXPECT_EQ(pc.video.pages[3].cursorColumn, 79);
    // Page 3 is the last one accepted, so page 4 keeps its column of 0.
    pageSetCursor(4, 5, 5);
    EXPECT_EQ(pc.video.pages[4].cursorColumn, 0);
    pageSetCursor(0, 0, 5);
    pageSetCursor(0, 5, 26);
    EXPECT_EQ(cursor(), (Position{1, 1}));
}
