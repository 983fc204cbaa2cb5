// The cabinet screen: the outer frame with its panel lines, the key bar, the credit line, the
// purse box, the two "$" emblems, the payout legend, the quick-help panel and the result labels.
#include "shell/cabinet.h"

#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "reels/payout_legend.h"
#include "shell/game.h"

namespace {

// Paints the cabinet screen cell by cell, with columns and rows counted from 1. drawCabinet lays
// down the frame and key bar first, then the title, purse box, emblems, payout table and help
// inside them. Colours are shared state: a piece is drawn in whatever text colour and background
// were set last, so the order of calls matters. Later writes replace earlier ones, which is how
// junctions and labels land on cells already drawn.
struct Cell {
    std::uint8_t x, y, code;
};

// Places the cursor once and relies on writeChar moving it right; both ends are included, and x1 >
// x2 draws nothing.
void horizontalLine(std::uint8_t y, std::uint8_t x1, std::uint8_t x2, std::uint8_t code) {
    pageGotoXY(x1, y);
    for (int x = x1; x <= x2; ++x) writeChar(code);
}

void verticalLine(std::uint8_t x, std::uint8_t y1, std::uint8_t y2, std::uint8_t code) {
    for (int y = y1; y <= y2; ++y) writeCharAt(x, static_cast<std::uint8_t>(y), code);
}

// Corners and junctions, written over the lines they join.
constexpr Cell frameJunctions[] = {
    {1, 1, 201},   {80, 1, 187},  {1, 3, 199},   {80, 3, 182},  {1, 16, 199},  {80, 16, 182},
    {1, 24, 200},  {80, 24, 188}, {11, 16, 194}, {21, 16, 194}, {30, 16, 194}, {61, 16, 194},
    {11, 24, 207}, {21, 24, 207}, {30, 24, 207}, {45, 24, 207}, {61, 24, 207}, {30, 18, 195},
    {30, 20, 195}, {30, 22, 195}, {61, 18, 180}, {61, 20, 180}, {61, 22, 180}, {45, 20, 194},
    {45, 21, 179}, {45, 22, 197}, {45, 23, 179},
};

void drawFrame() {
    pageTextColor(7);
    horizontalLine(1, 2, 79, 205);
    horizontalLine(3, 2, 79, 196);
    horizontalLine(16, 2, 79, 196);
    horizontalLine(24, 2, 79, 205);
    // The sides skip rows 1, 3, 16 and 24, where frameJunctions supplies the corners and
    // junctions.
    for (std::uint8_t x : {1, 80}) {
        writeCharAt(x, 2, 186);
        verticalLine(x, 4, 15, 186);
        verticalLine(x, 17, 23, 186);
    }
    for (std::uint8_t x : {11, 21, 30, 61}) verticalLine(x, 17, 23, 179);
    for (std::uint8_t y : {18, 20, 22}) horizontalLine(y, 31, 60, 196);
    // Must come last, or the lines would cover the junctions. The divider in column 45 has no
    // verticalLine: its cells in rows 20 to 24 come from this table alone.
    for (const Cell& cell : frameJunctions) writeCharAt(cell.x, cell.y, cell.code);
}

// Columns 2-79 of the last row; column 80 is never written, since a character in the screen's
// last cell scrolls the whole screen up.
constexpr std::string_view keyBarKeys =
    " F1          F2            F3            F4       F10                         ";
static_assert(keyBarKeys.size() == 78);

void drawKeyBar() {
    pageTextBackground(7);
    pageTextColor(4);
    // The full row goes first because its blanks would erase the labels; each label then fills a
    // gap, as F1 in columns 3-4 is followed by text from column 6.
    writeTextAt(2, 25, keyBarKeys);
    pageTextColor(14);
    writeTextAt(75, 25, soundIndicatorOn);
    pageTextColor(0);
    writeTextAt(6, 25, "Спpавка"_cp866);
    writeTextAt(18, 25, "Сохpанить"_cp866);
    writeTextAt(32, 25, "Загpузить"_cp866);
    writeTextAt(46, 25, "Звук"_cp866);
    writeTextAt(56, 25, "Выход"_cp866);
}

void drawQuickHelp() {
    pageTextColor(10);
    writeTextAt(63, 17, " Быстpая спpавка"_cp866);
    pageTextColor(11);
    writeTextAt(63, 18, "x - Ставка"_cp866);
    writeTextAt(63, 19, "* - Любой знак"_cp866);
    pageTextColor(10);
    writeTextAt(63, 20, "    Ответы"_cp866);
    pageTextColor(11);
    writeTextAt(63, 21, "\"1\" - Да"_cp866);
    writeTextAt(63, 22, "\"0\" - Нет"_cp866);
}

}  // namespace

void drawCabinet() {
    drawFrame();
    drawKeyBar();
    // drawKeyBar leaves the background at 7, so it is changed before anything else is drawn.
    pageTextBackground(1);
    pageTextColor(14);
    writeTextAt(27, 2, "Ardenvolke  Zemru  1997");
    pageTextColor(11);
    drawPurseBox();
    drawEmblem(7, -1);
    drawEmblem(58, -1);
    drawPayoutTable(outcomeNothing);
    drawQuickHelp();
    pageTextColor(11);
    writeTextAt(32, 21, winLabel);
    writeTextAt(47, 21, lossLabel);
}

void blankMessageLine() { writeTextAt(31, 17, "                              "); }

// Sets no colour of its own, so the caller's applies. Rows 5 and 7 between the sides are left
// untouched for the contents.
void drawPurseBox() {
    horizontalLine(4, 31, 49, 205);
    horizontalLine(6, 31, 49, 196);
    horizontalLine(8, 31, 49, 205);
    for (std::uint8_t x : {30, 50}) {
        writeCharAt(x, 5, 186);
        writeCharAt(x, 7, 186);
    }
    writeCharAt(30, 4, 201);
    writeCharAt(50, 4, 187);
    writeCharAt(30, 6, 199);
    writeCharAt(50, 6, 182);
    writeCharAt(30, 8, 200);
    writeCharAt(50, 8, 188);
}

// The figure's top left lands at (dx + 5, dy + 5): drawCabinet's (7, -1) covers columns 12-17 and
// rows 4-8.
void drawEmblem(std::int16_t dx, std::int16_t dy) {
    // An S of single lines crossed by two strokes; 0 marks a cell the figure leaves open.
    constexpr std::uint8_t figure[5][6] = {
        {218, 196, 197, 197, 196, 191},
        {179, 0, 179, 179, 0, 0},
        {192, 196, 197, 197, 196, 191},
        {0, 0, 179, 179, 0, 179},
        {192, 196, 197, 197, 196, 217},
    };
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 6; ++column) {
            if (figure[row][column] == 0) continue;
            writeCharAt(static_cast<std::uint8_t>(dx + 5 + column), static_cast<std::uint8_t>(dy + 5 + row),
                    figure[row][column]);
        }
    }
}
