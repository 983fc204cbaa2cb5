// SPDX-License-Identifier: GPL-2.0-or-later
// The test host: a virtual clock that a delay advances at once, keys from a script, the speaker's
// tones recorded with their times, and program exits thrown as ProgramExit so a test can catch
// them. It knows nothing of the game: the tests' support code resets the game's own records.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_keys.h"

struct ProgramExit {
    int code = 0;
    std::string finalText;         // what the program wrote after restoring the terminal
    bool scriptExhausted = false;  // the game waited for a key after the script's last one
};

struct ToneEvent {
    std::uint32_t time;
    std::uint16_t hz;  // 0 = speaker off
    friend bool operator==(const ToneEvent&, const ToneEvent&) = default;
};

void resetPlatform();  // the test host and the whole PC (resetPc, platform/pc_state.h) as at start

// Keys the game reads when it next waits for one (a read, or a poll that finds nothing).
void scriptKey(std::uint8_t code);
void scriptExtendedKey(std::uint8_t scanCode);  // 0, then the scan code
void scriptFunctionKey(int n);                  // F1-F10
void scriptText(std::string_view cp866Text);    // one key per byte
void scriptEnter();
void scriptBreak();  // Ctrl-Break, pressed when the game next waits
// A key typed at a virtual time: it reaches the buffer once the clock passes that time, even
// during a delay, after the keys scripted before it.
void scriptKeyAt(std::uint32_t time, std::uint8_t code);

// A host's key event, typed when the game next waits for a key (or at a virtual time, as
// scriptKeyAt): it enters through the key contract, as a real host's keys do (pressKey).
void scriptPress(const KeyEvent& event, std::uint32_t time = 0);

// Runs the program part, returning how it ended; a part that returns gives code -1.
ProgramExit runProgram(const std::function<void()>& part);

// Called at every wait, when the screen is what a player would see; for a look at a moment.
void onEveryWait(std::function<void()> hook);

const std::vector<ToneEvent>& toneLog();
void clearToneLog();
void setHostSeed(std::uint64_t seed);  // what hostSeed gives; 0 after resetPlatform

// What the game handed a screen reader (hostReaderText), oldest first, and whether a prompt
// waits for typed text now (hostTypingWanted).
const std::vector<std::string>& readerLog();
bool typingWanted();
// The last status line handed over (hostStatusText).
struct StatusText {
    std::string purse, stake, result;
    bool operator==(const StatusText&) const = default;
};
const StatusText& statusText();

// The screen, 1-based (column, row): cells as UTF-8 text, characters and attributes.
std::string screenText(int column, int row, int length);
std::uint8_t characterAt(int column, int row);
std::uint8_t attributeAt(int column, int row);
