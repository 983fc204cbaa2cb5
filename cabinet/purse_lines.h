// SPDX-License-Identifier: GPL-2.0-or-later
// The two lines of the purse box: the money line on row 5 and the stake line on row 7.
#pragma once

// "Ваши деньги-" and the purse at (31,5), in the current colour, which is the money line's own
// light green.
void drawMoneyLine();
// "Ставка -" and seven blanks at (34,7) in the current colour; the cursor then waits at (43,7),
// where the stake's digits go.
void drawStakeLine();
