// SPDX-License-Identifier: GPL-2.0-or-later
// The headless host's screen as rows of text, to compare regions of it with what a test expects
// or with a golden file.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/headless/headless_host.h"
#include "platform/video.h"
#include "screen_rows.h"

inline ScreenRows headlessScreenRows() {
    const char* hex = "0123456789abcdef";
    ScreenRows screen;
    for (int row = 1; row <= videoRows; ++row) {
        screen.text.push_back(screenText(1, row, videoColumns));
        std::string& foreground = screen.foreground.emplace_back();
        std::string& background = screen.background.emplace_back();
        std::string& blink = screen.blink.emplace_back();
        for (int column = 1; column <= videoColumns; ++column) {
            std::uint8_t attribute = attributeAt(column, row);
            foreground += hex[attribute & 0x0F];
            background += hex[(attribute >> 4) & 0x07];
            blink += (attribute & 0x80) ? '*' : '.';
        }
    }
    return screen;
}

// The text of a region of the screen, a line a row (see regionOf).
inline std::string screenRegion(int column, int row, int width, int height) {
    return regionOf(headlessScreenRows().text, column, row, width, height);
}
