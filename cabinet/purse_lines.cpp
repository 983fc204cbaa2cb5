// SPDX-License-Identifier: GPL-2.0-or-later
#include "cabinet/purse_lines.h"

#include <cstdint>

#include "cabinet/places.h"
#include "console/box_glyphs.h"
#include "console/colours.h"
#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/console.h"
#include "texts/game_texts.h"

namespace {

// The colour the round and the commands draw the money line in.
constexpr Colour moneyLineColour = lightGreen;

// A purse of more than seven digits runs over the purse box's right frame (column 50) and up to
// column 52. Whatever stood there before, the cells after the purse are blanked up to column 52
// and the frame is put back where the purse leaves it free, so that no digit of an older, wider
// purse seems to lengthen the new one; the money line's colour is current again afterwards.
void mendPurseFrame() {
    constexpr std::uint8_t widestPurseEnd = moneyDigits.x + 9;  // ten digits
    std::uint8_t afterPurse = pageWhereX();
    for (std::uint8_t column = afterPurse; column <= widestPurseEnd; ++column) writeChar(' ');
    if (afterPurse > purseBoxRight) return;
    pageTextColor(lightCyan);
    writeCharAt(purseBoxRight, moneyLine.y, doubleVertical);
    pageTextColor(moneyLineColour);
}

}  // namespace

void drawMoneyLine() {
    writeTextAt(moneyDigits, "       ");
    writeTextAt(moneyLine, "Ваши деньги-"_text);
    writeNumber(gameState.money);
    mendPurseFrame();
}

void drawStakeLine() {
    writeTextAt(stakeLine, "Ставка -       "_text);
    gotoPlace(stakeField);
}
