// SPDX-License-Identifier: GPL-2.0-or-later
// The spin of the three reels in their window.
#pragma once

void spinReels();
