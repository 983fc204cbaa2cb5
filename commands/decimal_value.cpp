// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/decimal_value.h"

#include <cstddef>

// Gathers the digits in 64 bits and narrows at the end; a rejected text and a real zero both
// return 0.
std::int32_t decimalValue(std::string_view text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos) return 0;
    bool negative = text[pos] == '-';
    if (text[pos] == '-' || text[pos] == '+') ++pos;
    if (pos == text.size()) return 0;
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9') return 0;
        value = value * 10 + (text[pos] - '0');
        // Lets 2147483648 through for the sake of -2147483648; without a minus, the range check
        // below rejects it.
        if (value > std::int64_t{INT32_MAX} + 1) return 0;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return 0;
    return static_cast<std::int32_t>(value);
}
