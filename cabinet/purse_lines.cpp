#include "cabinet/purse_lines.h"

#include "cabinet/places.h"
#include "console/box_glyphs.h"
#include "console/colours.h"
#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/cp866.h"

namespace {

// The colour the round and the commands draw the money line in.
constexpr Colour moneyLineColour = lightGreen;

// A purse of more than seven digits runs over the purse box's right frame (column 50) and up to
// column 52. Once the purse is narrower again, the frame and the blanks beyond it are put back,
// so that no digit of the old purse seems to lengthen the new one; the money line's colour is
// current again afterwards.
void mendPurseFrame() {
    if (pageWhereX() > purseBoxRight) return;
    writeTextAt(purseBoxRight + 1, moneyLine.y, "  ");
    pageTextColor(lightCyan);
    writeCharAt(purseBoxRight, moneyLine.y, doubleVertical);
    pageTextColor(moneyLineColour);
}

}  // namespace

void drawMoneyLine() {
    writeTextAt(moneyDigits, "       ");
    writeTextAt(moneyLine, "Ваши деньги-"_cp866);
    writeNumber(gameState.money);
    mendPurseFrame();
}

void drawStakeLine() {
    writeTextAt(stakeLine, "Ставка -       "_cp866);
    gotoPlace(stakeField);
}
