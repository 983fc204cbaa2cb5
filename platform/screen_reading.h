// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen reader hears of the game. The platform knows the screen only as cells; the layer
// that knows the cabinet's places sets a reading, which looks at what shows at each wait of the
// game (as a player sees the screen only when the game waits) and hands its words to the host
// (hostReaderText, hostTypingWanted in platform/host.h).
#pragma once

// waitingForKey: the game waits for the player, not through a delay.
using ScreenReading = void (*)(bool waitingForKey);

void setScreenReading(ScreenReading reading);  // nullptr, as at start: nothing is read
void readScreen(bool waitingForKey);           // called by the platform's waits, before each
