// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "hosts/shared/seed.h"

namespace {

// Sets the variable for one scope. The destructor removes it, even when a check fails, so that
// later tests in the same process do not inherit it.
struct SeedVariable {
    explicit SeedVariable(const char* value) { ::setenv("KESTROM_SEED", value, 1); }
    ~SeedVariable() { ::unsetenv("KESTROM_SEED"); }
};

}  // namespace

TEST(Seed, OnlyADecimalNumberWithin64BitsNamesASeed) {
    struct Case {
        std::string_view text;
        std::optional<std::uint64_t> seed;
    };
    // 4294967296 is 2^32 and must not be cut to 32 bits; one more than UINT64_MAX is refused
    // rather than wrapped to 0. Leading zeros do not mean octal.
    const Case cases[] = {
        {"0", 0u}, {"43200000", 43200000u}, {"4294967296", 4294967296u}, {"18446744073709551615", UINT64_MAX}, {"007", 7u},
        {"", std::nullopt},   {"18446744073709551616", std::nullopt}, {"-1", std::nullopt}, {"+1", std::nullopt},
        {" 1", std::nullopt}, {"1 ", std::nullopt},         {"12a", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseSeed(c.text), c.seed) << '"' << c.text << '"';
}

TEST(Seed, TheVariableFixesTheStartSeed) {
    SeedVariable variable("866");
    checkSeedSetting("kestrom");
    EXPECT_EQ(startSeed(), 866u);
}

TEST(Seed, WithoutTheVariableTheSeedIsTheTimeOfDay) {
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        // The null round makes no setenv call at all, while the "" round sets the variable to an
        // empty value.
        std::optional<SeedVariable> variable;
        if (unset != nullptr) variable.emplace(unset);
        checkSeedSetting("kestrom");  // an empty value is no setting: nothing to refuse
        // The bound is the number of milliseconds in a day, 86400000.
        EXPECT_LT(startSeed(), 24u * 60 * 60 * 1000);
    }
}

TEST(SeedDeathTest, AValueThatNamesNoSeedIsRefusedWithoutEchoingIt) {
    SeedVariable variable("\x1b[2Jtomorrow");
    // The check runs in a child process, so its exit does not end the tests. The pattern is
    // anchored at both ends, which leaves no room for the value and its terminal escape sequence.
    EXPECT_EXIT(checkSeedSetting("kestrom-window"), testing::ExitedWithCode(2),
                "^kestrom-window: KESTROM_SEED must be a decimal number from 0 to 18446744073709551615\n$");
}
