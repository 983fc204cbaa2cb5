// SPDX-License-Identifier: GPL-2.0-or-later
// The payout of the reels' combination into the purse, and its outcome code.
#pragma once

void scoreReels();
