// The payout legend: its 21 entries in place, nothing written around them, and the one entry of
// the outcome code lit in blinking light green.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/text_page.h"
#include "platform/console.h"
#include "platform/headless/headless_host.h"
#include "reels/payout_legend.h"

namespace {

struct Entry {
    int column, row;
    std::string text;  // UTF-8, one character per cell
};

const std::vector<Entry>& legend() {
    static const std::vector<Entry> entries = {
        {3, 17, "$$$- 10x"}, {13, 17, "$$*- 3x"},  {23, 17, "$**-1x"},
        {3, 18, "☺☺☺- 9x"},  {13, 18, "☺☺*-1/2x"}, {23, 18, "$☺☺-2x"},
        {3, 19, "☻☻☻- 8x"},  {13, 19, "☻☻*-1/2x"}, {23, 19, "$☻☻-2x"},
        {3, 20, "♥♥♥- 7x"},  {13, 20, "♥♥*-1/2x"}, {23, 20, "$♥♥-2x"},
        {3, 21, "♦♦♦- 6x"},  {13, 21, "♦♦*-1/2x"}, {23, 21, "$♦♦-2x"},
        {3, 22, "♣♣♣- 5x"},  {13, 22, "♣♣*-1/2x"}, {23, 22, "$♣♣-2x"},
        {3, 23, "♠♠♠- 4x"},  {13, 23, "♠♠*-1/2x"}, {23, 23, "$♠♠-2x"},
    };
    return entries;
}

int cellsOf(const std::string& utf8) {
    int cells = 0;
    for (unsigned char c : utf8) cells += (c & 0xC0) != 0x80;
    return cells;
}

const Entry* entryAt(int column, int row) {
    for (const Entry& entry : legend())
        if (entry.row == row && column >= entry.column && column < entry.column + cellsOf(entry.text)) return &entry;
    return nullptr;
}

// The entry an outcome code lights, as (column, row), or none.
std::optional<std::pair<int, int>> litEntry(int outcome) {
    if (outcome == 0) return std::pair{3, 17};
    if (outcome >= 1 && outcome <= 6) return std::pair{3, 17 + outcome};
    if (outcome == 10) return std::pair{13, 17};
    if (outcome >= 11 && outcome <= 16) return std::pair{13, outcome + 7};
    if (outcome == 20) return std::pair{23, 17};
    if (outcome >= 21 && outcome <= 26) return std::pair{23, outcome - 3};
    return std::nullopt;
}

constexpr std::uint8_t normalOnBlue = 0x1B;  // light cyan on blue
constexpr std::uint8_t litOnBlue = 0x9A;     // light green on blue, blinking

class PayoutLegend : public ::testing::Test {
protected:
    // The legend panel filled with a marker, on the cabinet's blue.
    void SetUp() override {
        resetAll();
        pageTextBackground(1);
        pageTextColor(14);
        for (std::uint8_t row = 16; row <= 24; ++row) {
            pageGotoXY(1, row);
            writeText(std::string(30, '#'));
        }
    }
};

TEST_F(PayoutLegend, drawsAll21EntriesInPlaceAndNothingAroundThem) {
    drawPayoutTable(100);
    for (const Entry& entry : legend())
        EXPECT_EQ(screenText(entry.column, entry.row, cellsOf(entry.text)), entry.text)
            << entry.column << "," << entry.row;
    for (int row = 16; row <= 24; ++row)
        for (int column = 1; column <= 30; ++column) {
            if (entryAt(column, row)) {
                EXPECT_EQ(attributeAt(column, row), normalOnBlue) << column << "," << row;
            } else {
                EXPECT_EQ(characterAt(column, row), '#') << column << "," << row;
            }
        }
}

// Each code lights its one entry; the entry lit by the call before goes back to normal.
TEST_F(PayoutLegend, lightsOnlyTheEntryOfTheOutcome) {
    std::vector<int> codes{100, -1, 7, 17, 27, 30, 50, -32768, 32767};
    for (int code = 0; code <= 26; ++code) codes.push_back(code);
    int previous = 26;
    for (int code : codes) {
        drawPayoutTable(static_cast<std::int16_t>(previous));
        drawPayoutTable(static_cast<std::int16_t>(code));
        auto lit = litEntry(code);
        for (const Entry& entry : legend()) {
            bool shouldBeLit = lit && lit->first == entry.column && lit->second == entry.row;
            for (int column = entry.column; column < entry.column + cellsOf(entry.text); ++column)
                EXPECT_EQ(attributeAt(column, entry.row), shouldBeLit ? litOnBlue : normalOnBlue)
                    << "code " << code << " at " << column << "," << entry.row;
            EXPECT_EQ(screenText(entry.column, entry.row, cellsOf(entry.text)), entry.text) << "code " << code;
        }
        EXPECT_EQ(consoleAttribute(), normalOnBlue) << "code " << code;
        EXPECT_EQ(pageStates[0].attribute, normalOnBlue) << "code " << code;
        previous = code;
    }
}

}  // namespace
