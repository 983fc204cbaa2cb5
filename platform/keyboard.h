// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard buffer. A key is a character code and a scan code; a key whose character is 0
// (function and cursor keys) reaches the game as two reads: 0, then the scan code.
// Ctrl-Break is a flag, acted on at the next console output or key read.
#pragma once

#include <cstdint>

#include "platform/pc_keys.h"

inline constexpr int keyboardBufferSize = 32;

// The codes the game tells its keys apart by.
inline constexpr std::uint8_t keyBackspace = 8;
inline constexpr std::uint8_t keyEnter = 13;
inline constexpr std::uint8_t keyEscape = 27;
// The scan code of F1-F10: the second half of the function key's extended key.
constexpr std::uint8_t functionKeyScanCode(int n) { return static_cast<std::uint8_t>(58 + n); }

bool keyPressed();       // a key, or an extended key's second half, is waiting; never blocks long
std::uint8_t readKey();  // waits for a key

// Host side.
bool keyboardPush(std::uint8_t character, std::uint8_t scanCode);  // false when the buffer is full
bool keyboardHasKey();
void keyboardSignalBreak();
// A host's key event, through the key contract (platform/pc_keys.h): the key it gave is pushed
// (a full buffer drops it, as the PC's did), or Ctrl-Break signalled. False when the PC gave
// nothing for it. The one place every host's keys enter: a recording takes each key here, and
// while a replay plays, the key is the viewer's, not the game's (platform/replay.h).
bool pressKey(const KeyEvent& event);
// The same for a key a replay plays: false, and nothing pushed, when the buffer is full.
bool enterKey(const KeyEvent& event);
bool breakPending();
void checkBreak();  // ends the program with "^C" and exit code 255 when Ctrl-Break was pressed

// What wakes a host's wait for a key: a key in the buffer, or a Ctrl-Break pressed since the wait
// began (one already pending then is acted on by the game's next key read, not by waking again).
struct KeyWake {
    bool breakAtStart = breakPending();
    bool woken() const { return keyboardHasKey() || (breakPending() && !breakAtStart); }
};
