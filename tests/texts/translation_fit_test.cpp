// SPDX-License-Identifier: GPL-2.0-or-later
// The width check of a translation against the cells of its Russian text, and the names a
// catalogue may give the help file.
#include <gtest/gtest.h>

#include <string>

#include "texts/translation_fit.h"

namespace {

// Checks the rule that decides whether a translation may take a Russian text's place, the cell
// count behind it, and the names allowed for the help file. The three sources stand for the three
// kinds of fit: at most as many cells, exactly as many, or any number for a spoken text. Each case
// passes a source and a translation to translationFault and compares the whole message, where
// empty means accepted.
constexpr TextSource keyLabel{"Звук", Fit::upTo, "key bar, after F4"};
constexpr TextSource stakeLine{"Ставка -       ", Fit::exactly, "purse box"};
constexpr TextSource symbolName{"бубны", Fit::spoken, "screen reader"};

struct FitCase {
    const char* name;
    // A reference, so the source must outlive the case; the constants above do.
    const TextSource& source;
    std::string translation;
    std::string fault;  // empty: the translation fits
};

void PrintTo(const FitCase& fitCase, std::ostream* os) { *os << fitCase.name; }

class TranslationFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(TranslationFit, AcceptsWhatFitsAndNamesTheTextOfWhatDoesNot) {
    const FitCase& fitCase = GetParam();
    EXPECT_EQ(translationFault(fitCase.source, fitCase.translation), fitCase.fault);
}

// "♫ ♫" takes 7 bytes in UTF-8 but 3 cells, so it fits in 4. "Été" would fit by width and is
// refused for its letter alone, and a spoken text is free in length but not in characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationFit,
    ::testing::Values(
        FitCase{"ShorterWhereItMayBe", keyLabel, "Bip", ""},
        FitCase{"AsLongAsTheRussian", keyLabel, "Mute", ""},
        FitCase{"GlyphsOfTheCodePageCount", keyLabel, "♫ ♫", ""},
        FitCase{"TooLongIsRefused", keyLabel, "Sound",
                "\"Звук\" (key bar, after F4) as \"Sound\": 5 cells where only 4 fit"},
        FitCase{"ExactlyItsCells", stakeLine, " Stake -       ", ""},
        FitCase{"ShorterWhereItMustFillItsCells", stakeLine, "Stake -",
                "\"Ставка -       \" (purse box) as \"Stake -\": 7 cells where exactly 15 belong"},
        FitCase{"ALetterTheCodePageLacks", keyLabel, "Été",
                "\"Звук\" (key bar, after F4) as \"Été\": \"É\" is not in code page 866"},
        FitCase{"ASpokenTextAnyLength", symbolName, "diamonds", ""},
        FitCase{"ASpokenTextStillInTheCodePage", symbolName, "carreaux é",
                "\"бубны\" (screen reader) as \"carreaux é\": \"é\" is not in code page 866"},
        FitCase{"AControlCode", keyLabel, "a\tb",
                "\"Звук\" (key bar, after F4) as \"a\tb\": \"\t\" is not in code page 866"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellsOf, CountsCharactersNotBytes) {
    EXPECT_EQ(cellsOf("Пpоигpыш"), 8u);
    // Ten bytes in UTF-8, as each face takes three.
    EXPECT_EQ(cellsOf("$☺☺-2x"), 6u);
    // A character outside the code page gives no count at all, rather than a smaller one.
    EXPECT_EQ(cellsOf("€"), std::nullopt);
}

TEST(HelpFileNames, OnlyAPlainNameIsTaken) {
    for (const char* name : {"kestrom.en.hlp", "справка.hlp"}) EXPECT_TRUE(isPlainFileName(name)) << name;
    // The empty name, the two directory names, a path and a control character are all refused.
    for (const char* name : {"", ".", "..", "../kestrom.hlp", "/etc/passwd", "en\n.hlp"})
        EXPECT_FALSE(isPlainFileName(name)) << name;
}

}  // namespace
