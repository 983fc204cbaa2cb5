// SPDX-License-Identifier: GPL-2.0-or-later
// The real hosts' clock: milliseconds on the steady clock since the program started, safe to read
// from any thread (the audio callback reads it too).
#pragma once

#include <cstdint>

std::uint32_t wallClockMs();
