// The cabinet on the headless host: the cells a look at the picture would miss (the codes of the
// junctions, the emblem cells never written, the key bar's attributes, the last cell of the
// screen) and the purse box and emblem as operations of their own.
#include <gtest/gtest.h>

#include "cabinet/cabinet.h"
#include "console/text_page.h"
#include "platform/console.h"
#include "platform/headless/headless_host.h"

namespace {

constexpr std::uint8_t whiteOnBlue = 0x1F;
constexpr std::uint8_t greyOnBlue = 0x17;

void clearToWhiteOnBlue() {
    resetAll();
    pageHideCursor();
    pageTextColor(15);
    pageTextBackground(1);
    pageClearWindow();
}

class Cabinet : public ::testing::Test {
protected:
    void SetUp() override {
        clearToWhiteOnBlue();
        drawCabinet();
    }
};

struct CellCode {
    int x, y, code;
};

TEST_F(Cabinet, CornersAndJunctionsOfTheFrame) {
    const CellCode junctions[] = {
        {1, 1, 201},   {80, 1, 187},  {1, 3, 199},   {80, 3, 182},  {1, 16, 199},  {80, 16, 182},
        {1, 24, 200},  {80, 24, 188}, {11, 16, 194}, {21, 16, 194}, {30, 16, 194}, {61, 16, 194},
        {45, 16, 196}, {11, 24, 207}, {21, 24, 207}, {30, 24, 207}, {45, 24, 207}, {61, 24, 207},
        {30, 18, 195}, {30, 20, 195}, {30, 22, 195}, {61, 18, 180}, {61, 20, 180}, {61, 22, 180},
        {45, 20, 194}, {45, 21, 179}, {45, 22, 197}, {45, 23, 179}, {45, 18, 196}, {45, 19, ' '},
        {45, 17, ' '}, {30, 17, 179}, {30, 23, 179}, {1, 2, 186},   {80, 23, 186}, {2, 24, 205},
    };
    for (const CellCode& cell : junctions) {
        EXPECT_EQ(characterAt(cell.x, cell.y), cell.code) << cell.x << "," << cell.y;
        if (cell.code != ' ') {
            EXPECT_EQ(attributeAt(cell.x, cell.y), greyOnBlue) << cell.x << "," << cell.y;
        }
    }
}

TEST_F(Cabinet, KeyBarIsLightGreyFromColumn2To79WithRedKeysBlackLabelsAndYellowNotes) {
    auto expected = [](int column) -> std::uint8_t {
        auto within = [column](int from, int to) { return column >= from && column <= to; };
        if (within(75, 77)) return 0x7E;
        if (within(6, 12) || within(18, 26) || within(32, 40) || within(46, 49) || within(56, 60)) return 0x70;
        return 0x74;
    };
    for (int column = 2; column <= 79; ++column) EXPECT_EQ(attributeAt(column, 25), expected(column)) << column;
    EXPECT_EQ(characterAt(75, 25), 14);
    EXPECT_EQ(characterAt(76, 25), 0);
    EXPECT_EQ(characterAt(77, 25), 14);
    EXPECT_EQ(screenText(2, 25, 20), " F1 Спpавка  F2 Сохp");
}

TEST_F(Cabinet, BothEndsOfTheLastRowStayBlueAndNothingScrolled) {
    for (int column : {1, 80}) {
        EXPECT_EQ(characterAt(column, 25), ' ') << column;
        EXPECT_EQ(attributeAt(column, 25), whiteOnBlue) << column;
    }
    EXPECT_EQ(characterAt(1, 1), 201);
    EXPECT_EQ(screenText(27, 2, 23), "Ardenvolke  Zemru  1997");
    EXPECT_EQ(characterAt(1, 24), 200);
}

TEST_F(Cabinet, EmblemCellsTheFigureLeavesOpenKeepTheClearedBlanks) {
    for (int left : {12, 63}) {
        const CellCode open[] = {{left + 1, 5, 0}, {left + 4, 5, 0}, {left + 5, 5, 0},
                                 {left, 7, 0},     {left + 1, 7, 0}, {left + 4, 7, 0}};
        for (const CellCode& cell : open) {
            EXPECT_EQ(characterAt(cell.x, cell.y), ' ') << cell.x << "," << cell.y;
            EXPECT_EQ(attributeAt(cell.x, cell.y), whiteOnBlue) << cell.x << "," << cell.y;
        }
        EXPECT_EQ(characterAt(left, 4), 218);
        EXPECT_EQ(characterAt(left + 5, 8), 217);
        EXPECT_EQ(attributeAt(left + 2, 6), 0x1B);
    }
}

TEST_F(Cabinet, PurseBoxAndUpperFieldAreEmpty) {
    for (int row : {5, 7})
        EXPECT_EQ(screenText(31, row, 19), std::string(19, ' ')) << row;
    for (int row = 9; row <= 15; ++row) EXPECT_EQ(screenText(2, row, 78), std::string(78, ' ')) << row;
}

TEST_F(Cabinet, QuickHelpPanelAndResultLabels) {
    struct Line {
        int x, y;
        const char* text;
        std::uint8_t attribute;
    };
    const Line lines[] = {
        {63, 17, " Быстpая спpавка", 0x1A}, {63, 18, "x - Ставка", 0x1B},    {63, 19, "* - Любой знак", 0x1B},
        {63, 20, "    Ответы", 0x1A},       {63, 21, "\"1\" - Да", 0x1B},     {63, 22, "\"0\" - Нет", 0x1B},
        {32, 21, "   Победа", 0x1B},        {47, 21, "  Пpоигpыш", 0x1B},
    };
    for (const Line& line : lines) {
        std::string expected = line.text;
        int length = 0;
        for (unsigned char c : expected) length += (c & 0xC0) != 0x80;
        EXPECT_EQ(screenText(line.x, line.y, length), expected);
        for (int column = line.x; column < line.x + length; ++column)
            EXPECT_EQ(attributeAt(column, line.y), line.attribute) << column << "," << line.y;
    }
}

TEST_F(Cabinet, LeavesLightCyanOnBlue) {
    EXPECT_EQ(consoleAttribute(), 0x1B);
    EXPECT_EQ(pageStates[0].attribute, 0x1B);
}

// A small area filled with "#" in light red, to see which cells an operation writes.
void fillArea(int x1, int y1, int x2, int y2) {
    pageTextColor(12);
    for (int y = y1; y <= y2; ++y) {
        pageGotoXY(static_cast<std::uint8_t>(x1), static_cast<std::uint8_t>(y));
        for (int x = x1; x <= x2; ++x) writeChar('#');
    }
}

TEST(CabinetParts, EmblemWritesItsFigureInTheCurrentColourAndKeepsTheOpenCells) {
    clearToWhiteOnBlue();
    fillArea(4, 4, 11, 10);
    pageTextColor(13);
    drawEmblem(0, 0);
    const char* figure[] = {
        "┌─┼┼─┐",
        "│#││##",
        "└─┼┼─┐",
        "##││#│",
        "└─┼┼─┘",
    };
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(screenText(5, 5 + row, 6), figure[row]) << row;
        for (int column = 5; column <= 10; ++column) {
            bool open = characterAt(column, 5 + row) == '#';
            EXPECT_EQ(attributeAt(column, 5 + row), open ? 0x1C : 0x1D) << column << "," << 5 + row;
        }
    }
    EXPECT_EQ(screenText(4, 4, 8), "########");
    EXPECT_EQ(screenText(4, 10, 8), "########");
    for (int row = 5; row <= 9; ++row) {
        EXPECT_EQ(characterAt(4, row), '#');
        EXPECT_EQ(characterAt(11, row), '#');
    }
}

TEST(CabinetParts, PurseBoxWritesOnlyItsFrameInTheCurrentColour) {
    clearToWhiteOnBlue();
    fillArea(29, 3, 51, 9);
    pageTextColor(11);
    drawPurseBox();
    EXPECT_EQ(screenText(29, 4, 23), "#╔═══════════════════╗#");
    EXPECT_EQ(screenText(29, 5, 23), "#║###################║#");
    EXPECT_EQ(screenText(29, 6, 23), "#╟───────────────────╢#");
    EXPECT_EQ(screenText(29, 7, 23), "#║###################║#");
    EXPECT_EQ(screenText(29, 8, 23), "#╚═══════════════════╝#");
    EXPECT_EQ(screenText(29, 3, 23), std::string(23, '#'));
    EXPECT_EQ(screenText(29, 9, 23), std::string(23, '#'));
    EXPECT_EQ(attributeAt(30, 4), 0x1B);
    EXPECT_EQ(attributeAt(50, 8), 0x1B);
    EXPECT_EQ(attributeAt(40, 5), 0x1C);
}

}  // namespace
