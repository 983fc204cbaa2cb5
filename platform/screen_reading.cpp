// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/screen_reading.h"

namespace {

// Passes each wait of the game to the one reading set, if any; setting another replaces it.
ScreenReading screenReading = nullptr;

}  // namespace

void setScreenReading(ScreenReading reading) { screenReading = reading; }

void readScreen(bool waitingForKey) {
    if (screenReading != nullptr) screenReading(waitingForKey);
}
