#include "shell/game.h"

#include "commands/bet_line.h"
#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/runtime.h"
#include "platform/speaker.h"
#include "reels/payout_legend.h"
#include "reels/payout_rules.h"
#include "reels/reel_spin.h"
#include "shell/cabinet.h"
#include "shell/player_name.h"

namespace {

constexpr std::int32_t startingPurse = 10000;

}  // namespace

void startUp() {
    gameState.soundEnabled = 1;
    pageHideCursor();
    pageTextColor(15);
    pageTextBackground(1);
    pageClearWindow();
    seedRandomFromClock();
    drawCabinet();
    enterPlayerName();
    gameState.outcome = outcomeNothing;
    gameState.money = startingPurse;
}

void runGame() {
    startUp();
    roundLoop();
}

namespace {

// A purse of more than seven digits runs over the purse box's right frame (column 50) and up to
// column 52. Once the purse is narrower again, the frame and the blanks beyond it are put back,
// so that no digit of the old purse seems to lengthen the new one. The colour is left as it was.
void mendPurseFrame() {
    constexpr std::uint8_t frameColumn = 50;
    if (pageWhereX() > frameColumn) return;
    std::uint8_t attribute = consoleAttribute();
    writeTextAt(frameColumn + 1, 5, "  ");
    pageTextColor(11);
    writeCharAt(frameColumn, 5, 186);
    pageTextColor(static_cast<std::uint8_t>((attribute & 0x0F) | ((attribute & 0x80) ? 16 : 0)));
}

}  // namespace

void roundLoop() {
    for (;;) playRound();
}

void playRound() {
    pageTextColor(10);
    drawMoneyLine();
    drawStakeLine();
    enterBet();
    resetResultArea();
    gameState.money -= gameState.bet;
    if (gameState.money < 0) gameOver();
    pageTextColor(10);
    drawMoneyLine();
    drawPayoutTable(outcomeNothing);
    spinReels();
    scoreReels();
    if (gameState.money <= 0) gameOver();
    drawPayoutTable(gameState.outcome);
    announceResult();
    gameState.outcome = outcomeNothing;
}

void drawMoneyLine() {
    writeTextAt(43, 5, "       ");
    writeTextAt(31, 5, "Ваши деньги-"_cp866);
    writeNumber(gameState.money);
    mendPurseFrame();
}

void drawStakeLine() {
    writeTextAt(34, 7, "Ставка -       "_cp866);
    pageGotoXY(43, 7);
}

void resetResultArea() {
    pageTextColor(11);
    writeTextAt(32, 21, winLabel);
    writeTextAt(32, 23, "           ");
    writeTextAt(47, 21, lossLabel);
    writeTextAt(47, 23, "           ");
}

void announceResult() {
    if (gameState.outcome != outcomeNothing) {
        pageTextColor(10);
        writeTextAt(32, 21, winLabel);
        pageGotoXY(35, 23);
        writeNumber(winAmount(gameState.outcome, gameState.bet));
        writeChar('$');
    }
    if (gameState.outcome > 9 && gameState.outcome < 50) sweepSpeaker(80, 100);
    if (gameState.outcome == outcomeNothing) {
        pageTextColor(10);
        writeTextAt(47, 21, lossLabel);
        pageGotoXY(50, 23);
        writeNumber(gameState.bet);
        writeChar('$');
        sweepSpeaker(100, 80);
    }
}

void sweepSpeaker(std::int16_t firstStep, std::int16_t lastStep) {
    int direction = firstStep <= lastStep ? 1 : -1;
    for (int step = firstStep;; step += direction) {
        if (gameState.soundEnabled == 1) toneOn(static_cast<std::uint16_t>(10 * step));
        delayMs(10);
        if (step == lastStep) break;
    }
    toneOff();
}

std::int32_t winAmount(std::int16_t outcome, std::int32_t stake) {
    if (outcome == outcomeThreeDollars) return stake * 10;
    if (outcome >= 1 && outcome <= 6) return stake * (10 - outcome);
    if (outcome == outcomeTwoDollars) return stake * 3;
    if (outcome >= 11 && outcome <= 16) return stake / 2;
    if (outcome == outcomeOneDollar) return stake;
    if (outcome >= 21 && outcome <= 26) return stake * 2;
    return 0;
}

void gameOver() {
    pageTextColor(30);
    writeTextAt(31, 17, "К сожалению,вы покидаете игpу!"_cp866);
    delayMs(4000);
    pageTextBackground(0);
    pageTextColor(7);
    pageClearWindow();
    haltProgram(1);
}
