// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/game.h"

#include <algorithm>
#include <string_view>

#include "cabinet/cabinet.h"
#include "cabinet/labels.h"
#include "cabinet/places.h"
#include "cabinet/purse_lines.h"
#include "commands/bet_line.h"
#include "commands/help_viewer.h"
#include "console/colours.h"
#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/speaker.h"
#include "reels/payout_legend.h"
#include "reels/payout_rules.h"
#include "reels/reel_spin.h"
#include "shell/player_name.h"
#include "texts/game_texts.h"

namespace {

constexpr std::int32_t startingPurse = 10000;
constexpr std::string_view amountBlanks = "           ";
// Wide enough to wipe the longest win: 2147483647 and its "$" take 11 cells.
static_assert(amountBlanks.size() == 11);

}  // namespace

// The colours are set before the clear so that the blank cells come out white on blue, the ground
// drawCabinet draws on.
void startUp() {
    gameState.soundEnabled = 1;
    pageHideCursor();
    pageTextColor(white);
    pageTextBackground(blue);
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

void roundLoop() {
    for (;;) playRound();
}

// The bet leaves the purse before the spin and winnings are added after it: from 10000, a bet of
// 100 that lands a pair without "$" goes to 9900, then 9950.
void playRound() {
    pageTextColor(lightGreen);
    drawMoneyLine();
    drawStakeLine();
    enterBet(installedHelpDirectories());
    resetResultArea();
    gameState.money -= gameState.bet;
    // Exactly 0 passes here: a player who stakes the whole purse still gets the spin, and the test
    // after scoreReels ends the game if it pays nothing.
    if (gameState.money < 0) gameOver();
    pageTextColor(lightGreen);
    drawMoneyLine();
    drawPayoutTable(outcomeNothing);
    spinReels();
    std::int32_t purseBeforePayout = gameState.money;
    scoreReels();
    if (gameState.money <= 0) gameOver();
    drawPayoutTable(gameState.outcome);
    announceResult(gameState.money - purseBeforePayout);
    // scoreReels writes the outcome only when a rule holds, so without this reset a losing spin
    // would be announced as the previous win.
    gameState.outcome = outcomeNothing;
}

// Called after enterBet returns, so the last result is not wiped while the next bet is being
// entered.
void resetResultArea() {
    pageTextColor(lightCyan);
    writeTextAt(winLabelPlace, winLabel);
    writeTextAt(winAmountLine, amountBlanks);
    writeTextAt(lossLabelPlace, lossLabel);
    writeTextAt(lossAmountLine, amountBlanks);
}

// The outcome, not the amount, decides between win and loss: a pair without "$" at a bet of 1 pays
// 1 / 2 = 0 and still shows as a win.
void announceResult(std::int32_t paid) {
    if (gameState.outcome != outcomeNothing) {
        pageTextColor(lightGreen);
        writeTextAt(winLabelPlace, winLabel);
        gotoPlace(winAmountPlace);
        writeNumber(paid);
        writeChar('$');
    }
    if (isLesserWin(gameState.outcome)) sweepSpeaker(80, 100);
    if (gameState.outcome == outcomeNothing) {
        pageTextColor(lightGreen);
        writeTextAt(lossLabelPlace, lossLabel);
        gotoPlace(lossAmountPlace);
        writeNumber(gameState.bet);
        writeChar('$');
        sweepSpeaker(100, 80);
    }
}

// Both ends are played: 80 to 100 is 21 steps from 800 to 1000 Hz, about 210 ms. The waits run
// with sound off too, so the pace stays the same.
void sweepSpeaker(std::int16_t firstStep, std::int16_t lastStep) {
    int direction = firstStep <= lastStep ? 1 : -1;
    for (int step = firstStep;; step += direction) {
        if (gameState.soundEnabled == 1) toneOn(static_cast<std::uint16_t>(10 * step));
        delayMs(10);
        if (step == lastStep) break;
    }
    toneOff();
}

void gameOver() {
    pageTextColor(blinking(yellow));
    writeTextAt(messageLine, "К сожалению,вы покидаете игpу!"_text);
    delayMs(4000);
    pageTextBackground(black);
    pageTextColor(lightGrey);
    pageClearWindow();
    haltProgram(1);
}
