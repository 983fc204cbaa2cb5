// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/seed_text.h"

#include <charconv>

std::optional<std::uint64_t> parseSeed(std::string_view text) {
    std::uint64_t seed = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, seed);
    if (error != std::errc() || stop != end) return std::nullopt;  // no sign, blank or other text
    return seed;
}
