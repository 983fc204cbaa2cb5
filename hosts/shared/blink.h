// SPDX-License-Identifier: GPL-2.0-or-later
// The hardware blink of the text mode, one rhythm for every host: a cell whose attribute has bit 7
// set shows its character for 230 ms, then only its background for 230 ms, on the host's clock.
#pragma once

#include <cstdint>

#include "platform/video.h"

inline constexpr std::uint32_t blinkHalfPeriodMs = 230;

constexpr bool attributeBlinks(std::uint8_t attribute) { return (attribute & 0x80) != 0; }

// Whether blinking cells show their character at that time (ms on the host's clock).
constexpr bool blinkShown(std::uint32_t time) { return time / blinkHalfPeriodMs % 2 == 0; }

constexpr std::uint32_t msUntilBlinkChange(std::uint32_t time) { return blinkHalfPeriodMs - time % blinkHalfPeriodMs; }

// The cell as the screen shows it in that phase: in the hidden phase a blinking cell is a blank
// in its own colours, so only its background shows.
constexpr VideoCell visibleCell(VideoCell cell, bool shown) {
    if (!shown && attributeBlinks(cell.attribute)) cell.character = ' ';
    return cell;
}
