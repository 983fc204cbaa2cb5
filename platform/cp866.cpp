// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/cp866.h"

// Converts by looking up each byte in the 256-entry table.
std::string cp866ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    // The unsigned cast keeps codes from 128 up inside the table where char is signed.
    for (char c : text) appendUtf8(out, cp866Unicode[static_cast<unsigned char>(c)]);
    return out;
}
