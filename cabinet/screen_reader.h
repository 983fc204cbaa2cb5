// SPDX-License-Identifier: GPL-2.0-or-later
// The cabinet read out for a screen reader. At each wait of the game it looks at the places a
// player reads and hands the host what has newly appeared there (hostReaderText): a prompt as it
// comes up (without what is typed behind it), a question, a message, the game over, the round's
// result with the reels' symbols by name, the purse and the stake line when the bet line waits,
// and the help's page while the help shows. The reels are not read while they spin.
#pragma once

// Starts reading at the game's waits (setScreenReading), with nothing heard yet.
void startScreenReader();
void stopScreenReader();  // reads nothing, and has heard nothing, as at the program's start
