// SPDX-License-Identifier: GPL-2.0-or-later
// The spin: the reel window's double-line frame, then three reels left to right, each showing ten
// random symbols with a click per draw; the last one shown is the reel's result.
#include "reels/reel_spin.h"

#include "console/box_glyphs.h"
#include "console/colours.h"
#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/speaker.h"

namespace {

constexpr std::uint8_t frameColor = lightGrey;
constexpr std::uint8_t symbolColor = lightGreen;
constexpr std::uint8_t reelRow = 10;
constexpr int drawsPerReel = 10;
constexpr std::uint16_t symbolCount = 7;
constexpr std::uint16_t clickHz = 1000;
constexpr std::uint16_t clickMs = 5;
constexpr std::uint16_t pauseMs = 100;

// Columns 36-44, rows 9-11: the top and bottom lines, the sides, then the four corners.
void drawReelFrame() {
    pageTextColor(frameColor);
    for (std::uint8_t column = 37; column <= 43; ++column) {
        writeCharAt(column, 9, doubleHorizontal);
        writeCharAt(column, 11, doubleHorizontal);
    }
    writeCharAt(36, 10, doubleVertical);
    writeCharAt(44, 10, doubleVertical);
    writeCharAt(36, 9, doubleDownAndRight);
    writeCharAt(44, 9, doubleDownAndLeft);
    writeCharAt(36, 11, doubleUpAndRight);
    writeCharAt(44, 11, doubleUpAndLeft);
}

// Draw value 0 is "$", 1 to 6 the character of that code.
Symbol drawSymbol() {
    auto value = static_cast<char>(randomBelow(symbolCount));
    return value == 0 ? Symbol("$") : Symbol(std::string_view(&value, 1));
}

void spinReel(Symbol& reel, std::uint8_t column) {
    for (int draw = 1; draw <= drawsPerReel; ++draw) {
        reel = drawSymbol();
        writeTextAt(column, reelRow, reel);
        if (gameState.soundEnabled == 1) toneOn(clickHz);
        // The waits run with sound off too, so a spin lasts the same either way.
        delayMs(clickMs);
        toneOff();
        delayMs(pauseMs);
    }
}

}  // namespace

void spinReels() {
    drawReelFrame();
    pageTextColor(symbolColor);
    spinReel(gameState.reel1, 38);
    spinReel(gameState.reel2, 40);
    spinReel(gameState.reel3, 42);
}
