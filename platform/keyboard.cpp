// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/keyboard.h"

#include "platform/host.h"
#include "platform/pc_state.h"
#include "platform/replay.h"
#include "platform/screen_reading.h"

namespace {

// Holds typed keys in a ring between the host, which pushes them, and the game, which takes them
// with keyPressed and readKey. When nothing is there, both call hostWaitUntil, during which the
// host fills the buffer. Ctrl-Break goes round the buffer as a flag, which checkBreak turns into
// the program's end.
KeyboardState& keyboard = pc.keyboard;

// How long a poll that finds nothing lets the host sleep; a key ends the sleep at once.
constexpr std::uint32_t pollSliceMs = 250;
// A read waits for a key or a Ctrl-Break, which both end the wait: its slices need no end but one
// far from the clock's wrap, so that a waiting game wakes for nothing but the blink.
constexpr std::uint32_t keyWaitSliceMs = 60000;

}  // namespace

bool keyboardPush(std::uint8_t character, std::uint8_t scanCode) {
    if (keyboard.count == keyboardBufferSize) return false;
    // With head 30 and 5 keys held, the new one goes to (30 + 5) % 32 = 3.
    keyboard.buffer[(keyboard.head + keyboard.count) % keyboardBufferSize] = {character, scanCode};
    ++keyboard.count;
    return true;
}

bool keyboardHasKey() { return keyboard.scanCodePending || keyboard.count > 0; }

void keyboardSignalBreak() { keyboard.breakPressed = true; }

bool enterKey(const KeyEvent& event) {
    PcKeyCodes codes = pcKeyCodes(event);
    switch (codes.kind) {
    case PcKeyCodes::Kind::key: return keyboardPush(codes.character, codes.scanCode);
    case PcKeyCodes::Kind::ctrlBreak: keyboardSignalBreak(); return true;
    case PcKeyCodes::Kind::none: break;
    }
    return false;
}

bool pressKey(const KeyEvent& event) {
    if (pcKeyCodes(event).kind == PcKeyCodes::Kind::none) return false;
    if (replayPlaying()) {
        replayViewerKey(event);
        return true;
    }
    if (enterKey(event)) noteKeyEntered(event);
    return true;
}

bool breakPending() { return keyboard.breakPressed; }

void checkBreak() {
    if (!keyboard.breakPressed) return;
    // The flag is cleared first because hostExit may throw, as the test host's does, and a flag
    // left set would end the next run too.
    keyboard.breakPressed = false;
    hostExit(255, "^C\r\n");
}

// A pending Ctrl-Break counts as a key, so that the read which follows acts on it.
bool keyPressed() {
    noteKeyAsked();
    if (keyboardHasKey() || breakPending()) return true;
    readScreen(true);
    hostWaitUntil(hostNow() + pollSliceMs, true);
    return keyboardHasKey() || breakPending();
}

std::uint8_t readKey() {
    noteKeyAsked();
    checkBreak();
    if (keyboard.scanCodePending) {
        keyboard.scanCodePending = false;
        return keyboard.pendingScanCode;
    }
    while (keyboard.count == 0) {
        readScreen(true);
        hostWaitUntil(hostNow() + keyWaitSliceMs, true);
        checkBreak();
    }
    KeyboardState::Key key = keyboard.buffer[keyboard.head];
    keyboard.head = (keyboard.head + 1) % keyboardBufferSize;
    --keyboard.count;
    if (key.character == 0) {
        keyboard.scanCodePending = true;
        keyboard.pendingScanCode = key.scanCode;
    }
    return key.character;
}
