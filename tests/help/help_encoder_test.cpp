// SPDX-License-Identifier: GPL-2.0-or-later
// The help encoder: a small text laid out as the viewer's grid, and the faults that stop the
// build with the line they are on.
#include <gtest/gtest.h>

#include <string>

#include "help/help_encoder.h"
#include "tests/support/three_digit_fields.h"

namespace {

std::string padded(const std::string& row) { return row + std::string(75 - row.size(), ' '); }

TEST(HelpEncoder, RowsAndPagesArePaddedToTheViewersGridAndTheTextEndsAfterItsLastCharacter) {
    // Two pages; a CR LF line end, trailing blanks, a short page, blank rows and a page at the end.
    std::string source = "Жж $\r\n\nx   \n\f\n☺ ♠\n\n\n\f\n\n";
    std::string firstPage = padded("\x86\xa6 $") + padded("") + padded("x");
    for (int row = 3; row < 10; ++row) firstPage += padded("");
    HelpEncoding encoding = encodeHelp(source);
    EXPECT_EQ(encoding.errorLine, 0) << encoding.error;
    EXPECT_EQ(encoding.fields, threeDigitFields(firstPage + "\x01 \x06"));
}

TEST(HelpEncoder, AFullRowAndAFullPageFit) {
    std::string source;
    for (int row = 0; row < 10; ++row) source += std::string(75, 'a') + "\n";
    source += "\f\nb\n";
    EXPECT_EQ(encodeHelp(source).fields, threeDigitFields(std::string(750, 'a') + "b"));
}

struct Fault {
    const char* name;
    std::string source;
    int line;
    std::string message;
};

void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

class HelpEncoderFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(HelpEncoderFaults, NameTheLineAndGiveNoFields) {
    const Fault& fault = GetParam();
    HelpEncoding encoding = encodeHelp(fault.source);
    EXPECT_EQ(encoding.errorLine, fault.line);
    EXPECT_EQ(encoding.error, fault.message);
    EXPECT_EQ(encoding.fields, "");
}

const Fault faults[] = {
    {"RowTooLong", "ok\n" + std::string(76, 'x') + "\n", 2, "76 characters in a row of at most 75"},
    {"CharacterNotInCodePage866", "ok\n\f\nцена 5€\n", 3, "\"€\" (U+20AC) is not in code page 866"},
    {"Tab", "a\tb\n", 1, "\"\t\" (U+0009) is not in code page 866"},
    {"NotUtf8", "a\n\xff\n", 2, "not UTF-8 text"},
    {"ElevenRows", "\f\n1\n2\n3\n4\n5\n6\n7\n8\n9\n\n11\n", 12, "page 2 has more than 10 rows"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HelpEncoderFaults, ::testing::ValuesIn(faults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
