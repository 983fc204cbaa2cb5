// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/wall_clock.h"

#include <chrono>

namespace {

// Measures from a start point taken during static initialisation; the cast to 32 bits makes the
// count wrap to 0 after about 49.7 days.
const auto startTime = std::chrono::steady_clock::now();

}  // namespace

std::uint32_t wallClockMs() {
    auto elapsed = std::chrono::steady_clock::now() - startTime;
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
