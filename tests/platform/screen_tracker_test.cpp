// SPDX-License-Identifier: GPL-2.0-or-later
// What a host must present: everything first, then only the cells that changed, as rectangles;
// a blink phase costs only the blinking cells, and a screen without them never changes by itself.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/shared/blink.h"
#include "hosts/shared/screen_tracker.h"

namespace {

constexpr std::uint32_t shownPhase = 0;                   // blinking cells show their character
constexpr std::uint32_t hiddenPhase = blinkHalfPeriodMs;  // they show only their background

// Only the first rectCount entries of rects belong to the result.
std::vector<CellRect> rectsOf(const ScreenChanges& changes) {
    return {changes.rects.begin(), changes.rects.begin() + changes.rectCount};
}

ShownScreen shown(const VideoState& state) { return {state.pages[0], state.cursorHidden, state.generation}; }

// The generation goes up even when the cell already held the same value, so a rewrite in place
// still reaches the tracker as a new screen.
void put(VideoState& state, int row, int column, char character, std::uint8_t attribute = 0x07) {
    state.pages[0].cells[row][column] = {static_cast<std::uint8_t>(character), attribute};
    ++state.generation;
}

// A screen with "WIN" blinking at row 20, columns 3-5, presented once in the shown phase.
struct Presented {
    // The tracker has already seen the state once, so a test's next takeScreenChanges reports
    // differences and not the whole screen. Without withBlink only the plain 'A' at row 2, column
    // 10 is written.
    VideoState state;
    ScreenTracker tracker;
    explicit Presented(bool withBlink = true) {
        put(state, 2, 10, 'A');
        if (withBlink) {
            // Attribute 0x8E is the blink bit 7 over yellow on black (0x0E).
            for (int column = 3; column < 6; ++column) put(state, 20, column, "WIN"[column - 3], 0x8E);
        }
        // This first result, which covers everything, is dropped on purpose.
        takeScreenChanges(tracker, shown(state), shownPhase);
    }
};

TEST(ScreenTracker, TheFirstPresentShowsEveryCellAndAnUnchangedScreenNothing) {
    VideoState state;
    ScreenTracker tracker;
    ScreenChanges first = takeScreenChanges(tracker, shown(state), shownPhase);
    EXPECT_TRUE(first.changed);
    EXPECT_TRUE(first.everything);
    // A CellRect is column, row, width, height, the reverse of put's row and column order.
    EXPECT_EQ(rectsOf(first), (std::vector<CellRect>{{0, 0, videoColumns, videoRows}}));
    EXPECT_FALSE(takeScreenChanges(tracker, shown(state), shownPhase + 100).changed);
    // Forgetting makes the next present count as the first again, though neither the state nor its
    // generation has changed.
    forgetPresentedScreen(tracker);
    EXPECT_EQ(rectsOf(takeScreenChanges(tracker, shown(state), shownPhase)), (std::vector<CellRect>{{0, 0, videoColumns, videoRows}}));
}

TEST(ScreenTracker, OnlyTheCellsThatChangedArePresented) {
    struct Case {
        const char* what;
        bool withBlink;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(VideoState&);
        std::uint32_t time;
        bool changed;
        std::vector<CellRect> rects;
    };
    // Times are absolute: 2 * hiddenPhase falls in a shown phase again, which matches what was
    // presented, so nothing is due. A row gives one rectangle from its first to its last changed
    // cell: columns 40 and 44 give width 44 - 40 + 1 = 5, with the three unchanged cells between
    // included. Rectangles come from the top row down.
    const Case cases[] = {
        {"a blink phase: the blinking cells alone", true, [](VideoState&) {}, hiddenPhase, true, {{3, 20, 3, 1}}},
        {"the phase back again", true, [](VideoState&) {}, 2 * hiddenPhase, false, {}},
        {"a phase turn with nothing blinking", false, [](VideoState&) {}, hiddenPhase, false, {}},
        {"one cell", true, [](VideoState& s) { put(s, 7, 40, 'x'); }, shownPhase, true, {{40, 7, 1, 1}}},
        {"a row's first to last changed cell", true, [](VideoState& s) { put(s, 7, 40, 'x'), put(s, 7, 44, 'y'); },
         shownPhase, true, {{40, 7, 5, 1}}},
        {"rows below each other over the same columns: one rectangle", true,
         [](VideoState& s) { put(s, 7, 40, 'x'), put(s, 8, 40, 'y'); }, shownPhase, true, {{40, 7, 1, 2}}},
        {"other columns or a row between: a rectangle each", true,
         [](VideoState& s) { put(s, 7, 40, 'x'), put(s, 8, 41, 'y'), put(s, 10, 41, 'z'); }, shownPhase, true,
         {{40, 7, 1, 1}, {41, 8, 1, 1}, {41, 10, 1, 1}}},
        {"a cell and the blink phase", true, [](VideoState& s) { put(s, 2, 10, 'B'); }, hiddenPhase, true,
         {{10, 2, 1, 1}, {3, 20, 3, 1}}},
        {"a cell written as it stood: the cursor may have moved, no cells", true,
         [](VideoState& s) { put(s, 2, 10, 'A'); }, shownPhase, true, {}},
    };
    for (const Case& test : cases) {
        // Each case starts from its own freshly presented screen, so no case depends on the one
        // before.
        Presented screen(test.withBlink);
        test.change(screen.state);
        ScreenChanges changes = takeScreenChanges(screen.tracker, shown(screen.state), test.time);
        EXPECT_EQ(changes.changed, test.changed) << test.what;
        EXPECT_FALSE(changes.everything) << test.what;
        EXPECT_EQ(rectsOf(changes), test.rects) << test.what;
    }
}

TEST(ScreenTracker, APresentRecordsTheCellsAsShownInItsBlinkPhase) {
    Presented screen;
    takeScreenChanges(screen.tracker, shown(screen.state), hiddenPhase);
    // In the hidden phase the record holds a blank in place of the 'W' but keeps the attribute,
    // blink bit included; the steady 'A' is recorded as it is.
    EXPECT_EQ(screen.tracker.presented[20][3].character, ' ');
    EXPECT_EQ(screen.tracker.presented[20][3].attribute, 0x8E);
    EXPECT_EQ(screen.tracker.presented[2][10].character, 'A');
}

TEST(ScreenTracker, TheScreenChangesByItselfOnlyWhileACellBlinks) {
    // The result -1 means that time alone will not change the screen.
    EXPECT_EQ(msUntilScreenChange(Presented(false).tracker, 100), -1);
    Presented blinking;
    // At time 100 the first shown phase still runs until blinkHalfPeriodMs, so the wait is the
    // difference.
    EXPECT_EQ(msUntilScreenChange(blinking.tracker, 100), static_cast<int>(blinkHalfPeriodMs) - 100);
    put(blinking.state, 20, 3, 'W', 0x0E), put(blinking.state, 20, 4, 'I', 0x0E), put(blinking.state, 20, 5, 'N', 0x0E);
    // The wait is worked out from the tracker alone, so the steady cells count only once they have
    // been presented.
    takeScreenChanges(blinking.tracker, shown(blinking.state), 100);
    EXPECT_EQ(msUntilScreenChange(blinking.tracker, 100), -1) << "the blink ended with the last blinking cell";
}

}  // namespace
