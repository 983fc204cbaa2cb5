// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/shared/screen_tracker.h"

#include "hosts/shared/blink.h"

// Shared by the host that presents and the wait loop, which asks it how long to sleep.
ScreenTracker presentedScreen;

namespace {

// Widens the previous rectangle when it ends just above and spans the same columns: columns 10 to
// 14 changed in rows 3 and 4 give one rectangle of 5 by 2. Rows must therefore come top down.
void addRowSpan(ScreenChanges& changes, int row, int first, int last) {
    int columns = last - first + 1;
    if (changes.rectCount > 0) {
        CellRect& above = changes.rects[changes.rectCount - 1];
        if (above.row + above.rows == row && above.column == first && above.columns == columns) {
            ++above.rows;
            return;
        }
    }
    // A row adds at most one rectangle, so the array of videoRows cannot overflow.
    changes.rects[changes.rectCount++] = {first, row, columns, 1};
}

}  // namespace

ScreenChanges takeScreenChanges(ScreenTracker& tracker, const ShownScreen& screen, std::uint32_t time) {
    bool shown = blinkShown(time);
    ScreenChanges changes;
    bool phaseTurned = tracker.anyBlinks && shown != tracker.blinkShown;
    if (tracker.valid && tracker.generation == screen.generation && !phaseTurned) return changes;
    // Set even if no cell turns out to differ, since a new generation may leave rectCount at 0.
    changes.changed = true;
    changes.everything = !tracker.valid;
    tracker.anyBlinks = false;
    const VideoPage& page = screen.page;
    for (int row = 0; row < videoRows; ++row) {
        int first = -1, last = -1;
        for (int column = 0; column < videoColumns; ++column) {
            // Noted before unchanged cells are skipped; otherwise a blinking cell that did not
            // change now would no longer wake the host for its next phase.
            tracker.anyBlinks = tracker.anyBlinks || attributeBlinks(page.cells[row][column].attribute);
            VideoCell cell = visibleCell(page.cells[row][column], shown);
            VideoCell& presented = tracker.presented[row][column];
            if (!changes.everything && presented.character == cell.character && presented.attribute == cell.attribute) {
                continue;
            }
            presented = cell;
            // Unchanged cells between the first and last changed one are drawn again with them.
            if (first < 0) first = column;
            last = column;
        }
        if (first >= 0) addRowSpan(changes, row, first, last);
    }
    tracker.valid = true;
    tracker.generation = screen.generation;
    tracker.blinkShown = shown;
    return changes;
}

void forgetPresentedScreen(ScreenTracker& tracker) { tracker.valid = false; }

int msUntilScreenChange(const ScreenTracker& tracker, std::uint32_t time) {
    return tracker.anyBlinks ? static_cast<int>(msUntilBlinkChange(time)) : -1;
}
