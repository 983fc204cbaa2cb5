// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/shared/seed.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr const char* seedVariable = "KESTROM_SEED";

// Unset and empty both give an empty view; a view may not be built from a null pointer.
std::string_view seedSetting() {
    const char* text = std::getenv(seedVariable);
    return text == nullptr ? std::string_view() : std::string_view(text);
}

std::uint32_t timeOfDayMs() {
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    tm local{};
    localtime_r(&clock.tv_sec, &local);
    // Half a second past 01:02:03 gives 3723 seconds and so 3723500 ms. A whole day stays below 87
    // million, well within 32 bits.
    auto seconds = static_cast<std::uint32_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
    return seconds * 1000 + static_cast<std::uint32_t>(clock.tv_nsec / 1000000);
}

}  // namespace

bool seedSettingAccepted() {
    std::string_view setting = seedSetting();
    return setting.empty() || parseSeed(setting).has_value();
}

void checkSeedSetting(std::string_view programName) {
    if (seedSettingAccepted()) return;
    // The value itself is not echoed: it could hold escape sequences for the terminal.
    std::string message = std::string(programName) + ": KESTROM_SEED must be " + std::string(seedRule) + "\n";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, message.data(), message.size());
    std::exit(2);
}

// A setting that does not parse also falls back to the clock, without a word, so checkSeedSetting
// has to run earlier to refuse it. Unless the seed is fixed, each call reads the clock anew.
std::uint64_t startSeed() {
    std::optional<std::uint64_t> fixed = parseSeed(seedSetting());
    return fixed ? *fixed : timeOfDayMs();
}
