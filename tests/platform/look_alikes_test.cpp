// SPDX-License-Identifier: GPL-2.0-or-later
// The text a screen reader is handed: Latin look-alikes inside Cyrillic words become Cyrillic,
// Latin words and everything else stay as written.
#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "platform/look_alikes.h"

namespace {

TEST(LookAlikes, CyrillicWordsAreWrittenInCyrillicOnly) {
    struct Case {
        std::string_view written, read;
    } cases[] = {
        {"  Пpоигpыш"_cp866, "  Проигрыш"_cp866},
        {"вы покидаете игpу!"_cp866, "вы покидаете игру!"_cp866},
        {"...пеpеписать 1/да,0/нет."_cp866, "...переписать 1/да,0/нет."_cp866},
        {"Ольга Petrova"_cp866, "Ольга Petrova"_cp866},    // a Latin word keeps its letters
        {"OLGA.sav"_cp866, "OLGA.sav"_cp866},
        {"CКАЗКА cat"_cp866, "СКАЗКА cat"_cp866},          // a capital C at a Cyrillic word's start
        {"Файл < kestrom.hlp >"_cp866, "Файл < kestrom.hlp >"_cp866},
        {""_cp866, ""_cp866},
    };
    for (const Case& c : cases) EXPECT_EQ(withCyrillicLookAlikes(c.written), c.read) << cp866ToUtf8(c.written);
}

}  // namespace
