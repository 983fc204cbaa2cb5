// SPDX-License-Identifier: GPL-2.0-or-later
// The cabinet screen: the outer frame with its panel lines, the key bar, the credit line, the
// purse box, the two "$" emblems, the payout legend, the quick-help panel and the result labels.
#include "cabinet/cabinet.h"

#include "cabinet/labels.h"
#include "cabinet/places.h"
#include "console/box_glyphs.h"
#include "console/colours.h"
#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/console.h"
#include "reels/payout_legend.h"
#include "texts/game_texts.h"

namespace {

// One glyph and its 1-based (column, row) place; drawFrame writes a table of them over its
// finished lines.
struct Cell {
    std::uint8_t x, y, code;
};

// Both ends are included. The cursor is set once and each writeChar moves it on a cell, so nothing
// may move the cursor inside the loop.
void horizontalLine(std::uint8_t y, std::uint8_t x1, std::uint8_t x2, std::uint8_t code) {
    pageGotoXY(x1, y);
    for (int x = x1; x <= x2; ++x) writeChar(code);
}

// Each cell gets its own place, because the cursor runs right after a character, not down.
void verticalLine(std::uint8_t x, std::uint8_t y1, std::uint8_t y2, std::uint8_t code) {
    for (int y = y1; y <= y2; ++y) writeCharAt(x, static_cast<std::uint8_t>(y), code);
}

// Corners and junctions, written over the lines they join.
constexpr Cell frameJunctions[] = {
    // clang-format off
    {1, 1, doubleDownAndRight},
    {80, 1, doubleDownAndLeft},
    {1, 3, doubleVerticalSingleRight},
    {80, 3, doubleVerticalSingleLeft},
    {1, 16, doubleVerticalSingleRight},
    {80, 16, doubleVerticalSingleLeft},
    {1, 24, doubleUpAndRight},
    {80, 24, doubleUpAndLeft},
    {11, 16, singleDownAndHorizontal},
    {21, 16, singleDownAndHorizontal},
    {30, 16, singleDownAndHorizontal},
    {61, 16, singleDownAndHorizontal},
    {11, 24, doubleHorizontalSingleUp},
    {21, 24, doubleHorizontalSingleUp},
    {30, 24, doubleHorizontalSingleUp},
    {45, 24, doubleHorizontalSingleUp},
    {61, 24, doubleHorizontalSingleUp},
    {30, 18, singleVerticalAndRight},
    {30, 20, singleVerticalAndRight},
    {30, 22, singleVerticalAndRight},
    {61, 18, singleVerticalAndLeft},
    {61, 20, singleVerticalAndLeft},
    {61, 22, singleVerticalAndLeft},
    {45, 20, singleDownAndHorizontal},
    {45, 21, singleVertical},
    {45, 22, singleVerticalAndHorizontal},
    // clang-format on
    {45, 23, singleVertical},
};

// Sets only the foreground, so the blue background must already be current; that is why it runs
// before drawKeyBar, which leaves light grey behind.
void drawFrame() {
    pageTextColor(lightGrey);
    horizontalLine(1, 2, 79, doubleHorizontal);
    horizontalLine(3, 2, 79, singleHorizontal);
    horizontalLine(16, 2, 79, singleHorizontal);
    horizontalLine(24, 2, 79, doubleHorizontal);
    for (std::uint8_t x : {1, 80}) {
        writeCharAt(x, 2, doubleVertical);
        // Rows 3 and 16 are left out here: their cells in columns 1 and 80 are junctions from the
        // table.
        verticalLine(x, 4, 15, doubleVertical);
        verticalLine(x, 17, 23, doubleVertical);
    }
    for (std::uint8_t x : {11, 21, 30, 61}) verticalLine(x, 17, 23, singleVertical);
    // These rules run straight through column 45. The divider there, from row 20 down to row 24,
    // comes wholly from the table.
    for (std::uint8_t y : {18, 20, 22}) horizontalLine(y, 31, 60, singleHorizontal);
    // Has to come last: cells such as (30,18) and (45,22) were just filled by the straight lines,
    // which would otherwise cut through the junctions.
    for (const Cell& cell : frameJunctions) writeCharAt(cell.x, cell.y, cell.code);
}

// Columns 2-79 of the last row; column 80 is never written, since a character in the screen's
// last cell scrolls the whole screen up.
constexpr std::string_view keyBarKeys =
    " F1          F2            F3            F4       F10                         ";
static_assert(keyBarKeys.size() == 78);

// The full row goes first, since its blanks would wipe out the labels. Each label starts one blank
// after its key: F2 is at index 13 of the string, so in columns 15-16, and its label starts at 18.
void drawKeyBar() {
    pageTextBackground(lightGrey);
    pageTextColor(red);
    writeTextAt(2, keyBarRow, keyBarKeys);
    pageTextColor(yellow);
    writeTextAt(soundIndicator, soundIndicatorOn);
    pageTextColor(black);
    writeTextAt(6, keyBarRow, "Спpавка"_text);
    writeTextAt(18, keyBarRow, "Сохpанить"_text);
    writeTextAt(32, keyBarRow, "Загpузить"_text);
    writeTextAt(46, keyBarRow, "Звук"_text);
    writeTextAt(56, keyBarRow, "Выход"_text);
}

void drawQuickHelp() {
    pageTextColor(lightGreen);
    writeTextAt(63, 17, " Быстpая спpавка"_text);
    pageTextColor(lightCyan);
    writeTextAt(63, 18, "x - Ставка"_text);
    writeTextAt(63, 19, "* - Любой знак"_text);
    pageTextColor(lightGreen);
    writeTextAt(63, 20, "    Ответы"_text);
    pageTextColor(lightCyan);
    writeTextAt(63, 21, "\"1\" - Да"_text);
    writeTextAt(63, 22, "\"0\" - Нет"_text);
}

}  // namespace

void drawCabinet() {
    drawFrame();
    drawKeyBar();
    // Undoes the key bar's light grey background, which all the drawing below would otherwise
    // inherit.
    pageTextBackground(blue);
    pageTextColor(yellow);
    writeTextAt(27, 2, "Ardenvolke  Zemru  1997");
    pageTextColor(lightCyan);
    drawPurseBox();
    // With dx 7 and 58 and dy -1 the emblems take columns 12-17 and 63-68 in rows 4-8, level with
    // the purse box.
    drawEmblem(leftEmblemDx, emblemsDy);
    drawEmblem(rightEmblemDx, emblemsDy);
    drawPayoutTable(outcomeNothing);
    drawQuickHelp();
    pageTextColor(lightCyan);
    writeTextAt(winLabelPlace, winLabel);
    writeTextAt(lossLabelPlace, lossLabel);
}

// The 30 blanks end just short of the frame lines in columns 30 and 61.
void blankMessageLine() { writeTextAt(messageLine, messageBoxBlankLine); }

// Rows 5 and 7 are touched only at the two sides, so the money and stake texts survive a redraw. A
// purse of eight digits or more reaches column 50, where the frame covers a digit until
// drawMoneyLine writes it again.
void drawPurseBox() {
    constexpr std::uint8_t top = 4, rule = 6, bottom = 8;
    horizontalLine(top, purseBoxLeft + 1, purseBoxRight - 1, doubleHorizontal);
    horizontalLine(rule, purseBoxLeft + 1, purseBoxRight - 1, singleHorizontal);
    horizontalLine(bottom, purseBoxLeft + 1, purseBoxRight - 1, doubleHorizontal);
    for (std::uint8_t x : {purseBoxLeft, purseBoxRight}) {
        writeCharAt(x, moneyLine.y, doubleVertical);
        writeCharAt(x, stakeLine.y, doubleVertical);
    }
    // The screen reader's helpShows looks for this very glyph at (30,4) to tell the cabinet from
    // the help; another glyph or place here would make it take the cabinet for a help page.
    writeCharAt(purseBoxLeft, top, doubleDownAndRight);
    writeCharAt(purseBoxRight, top, doubleDownAndLeft);
    writeCharAt(purseBoxLeft, rule, doubleVerticalSingleRight);
    writeCharAt(purseBoxRight, rule, doubleVerticalSingleLeft);
    writeCharAt(purseBoxLeft, bottom, doubleUpAndRight);
    writeCharAt(purseBoxRight, bottom, doubleUpAndLeft);
}

// The offsets are not checked: dx and dy must be at least -4, since -5 gives column or row 0 and
// anything lower wraps round in the cast to eight bits.
void drawEmblem(std::int16_t dx, std::int16_t dy) {
    // An S of single lines crossed by two strokes; 0 marks a cell the figure leaves open.
    constexpr std::uint8_t figure[5][6] = {
        {singleDownAndRight, singleHorizontal, singleVerticalAndHorizontal, singleVerticalAndHorizontal,
         singleHorizontal, singleDownAndLeft},
        {singleVertical, 0, singleVertical, singleVertical, 0, 0},
        {singleUpAndRight, singleHorizontal, singleVerticalAndHorizontal, singleVerticalAndHorizontal, singleHorizontal,
         singleDownAndLeft},
        {0, 0, singleVertical, singleVertical, 0, singleVertical},
        {singleUpAndRight, singleHorizontal, singleVerticalAndHorizontal, singleVerticalAndHorizontal, singleHorizontal,
         singleUpAndLeft},
    };
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 6; ++column) {
            // Writing code 0 would overwrite the cell. As open cells are skipped, a redraw in
            // another colour recolours the strokes alone, and an emblem drawn elsewhere does not
            // erase the old one.
            if (figure[row][column] == 0) continue;
            writeCharAt(static_cast<std::uint8_t>(dx + 5 + column), static_cast<std::uint8_t>(dy + 5 + row),
                        figure[row][column]);
        }
    }
}
