// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/headless/headless_host.h"

#include <deque>
#include <optional>

#include "platform/cp866.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/pc_state.h"
#include "platform/replay.h"
#include "platform/screen_reading.h"
#include "platform/video.h"

namespace {

// One step of the script. When event is set, deliver ignores the codes and isBreak; otherwise
// isBreak comes before the codes.
struct ScriptEntry {
    std::uint8_t character;
    std::uint8_t scanCode;
    bool isBreak;
    std::uint32_t time;             // 0: whenever the game next waits for a key
    std::optional<KeyEvent> event;  // a host's key event, in place of the codes
};

struct HeadlessState {
    std::uint32_t virtualNow = 0;
    std::deque<ScriptEntry> script;
    std::vector<ToneEvent> tones;
    std::uint64_t seed = 0;
    std::function<void()> waitHook;
    std::vector<std::string> readerTexts;
    bool typingWanted = false;
    StatusText statusText;
};

// All that the test controls set and the host calls record; resetPlatform replaces it whole, the
// wait hook included.
HeadlessState host;

void deliver(const ScriptEntry& entry) {
    if (entry.event) pressKey(*entry.event);
    else if (entry.isBreak) keyboardSignalBreak();
    else keyboardPush(entry.character, entry.scanCode);
}

// Timed keys typed up to the deadline reach the buffer in order, stopping at an untimed one.
void deliverTimedKeys(std::uint32_t deadline) {
    // Only the front is looked at, so script order wins over time: a key timed 50 behind an
    // untimed one waits until that one is taken.
    while (!host.script.empty() && host.script.front().time != 0 && host.script.front().time <= deadline) {
        // The clock moves to the key's time before the key is delivered, and never back: a key
        // stamped 50 with the clock at 80 arrives at 80.
        host.virtualNow = std::max(host.virtualNow, host.script.front().time);
        deliver(host.script.front());
        host.script.pop_front();
    }
}

void append(std::uint8_t character, std::uint8_t scanCode, bool isBreak = false, std::uint32_t time = 0) {
    host.script.push_back({character, scanCode, isBreak, time, std::nullopt});
}

}  // namespace

// --- host interface ---

void hostStart() {}

std::uint32_t hostNow() { return replayPlaying() ? replayNow() : host.virtualNow; }

// The hook runs first, so it sees the screen before any key of this wait is delivered. A playing
// replay then takes over the wait, and the script stays untouched.
void hostWaitUntil(std::uint32_t deadline, bool wakeOnKey) {
    if (host.waitHook) host.waitHook();
    if (replayPlaying()) return replayWait(deadline, wakeOnKey);
    deliverTimedKeys(deadline);
    // The clock stays at the time of the last key delivered instead of going on to the deadline,
    // as a real wait ended by a key would.
    if (wakeOnKey && (keyboardHasKey() || breakPending())) return;
    // A plain delay ends at its deadline whatever was typed, and leaves untimed keys in the script
    // for a later wait for a key.
    if (!wakeOnKey) {
        host.virtualNow = std::max(host.virtualNow, deadline);
        return;
    }
    // With no key left, a game that waits for one could loop forever, so the run ends here, even
    // if the deadline is finite. The flag tells this apart from a part that returned, which also
    // gives -1.
    if (host.script.empty()) throw ProgramExit{-1, "", true};
    const ScriptEntry& next = host.script.front();
    // The wait runs out before the next key: with the clock at 100, the deadline 200 and a key at
    // 250, the clock goes to 200 and the key stays in the script.
    if (next.time > deadline) {
        host.virtualNow = std::max(host.virtualNow, deadline);
        return;
    }
    // Timed keys that were due are already gone, so the entry here is untimed and its 0 leaves the
    // clock alone. It must be delivered before the pop, because next refers to the element in the
    // queue.
    host.virtualNow = std::max(host.virtualNow, next.time);
    deliver(next);
    host.script.pop_front();
}

void hostToneAt(std::uint32_t time, std::uint16_t hz) { host.tones.push_back({time, hz}); }

std::uint64_t hostSeed() { return host.seed; }

void hostReaderText(std::string_view utf8Text) { host.readerTexts.emplace_back(utf8Text); }
void hostTypingWanted(bool wanted) { host.typingWanted = wanted; }
void hostStatusText(std::string_view purse, std::string_view stake, std::string_view result) {
    host.statusText = {std::string(purse), std::string(stake), std::string(result)};
}

// The exception unwinds the game's calls up to runProgram, so the test process lives on.
void hostExit(int code, std::string_view finalText) { throw ProgramExit{code, std::string(finalText), false}; }

// --- test controls ---

void resetPlatform() {
    host = HeadlessState{};
    resetReplays();
    resetPc();
    setScreenReading(nullptr);
}

void scriptKey(std::uint8_t code) { append(code, 0); }
void scriptExtendedKey(std::uint8_t scanCode) { append(0, scanCode); }
void scriptFunctionKey(int n) { scriptExtendedKey(functionKeyScanCode(n)); }
void scriptText(std::string_view cp866Text) {
    for (char c : cp866Text) scriptKey(static_cast<std::uint8_t>(c));
}
void scriptEnter() { scriptKey(keyEnter); }
void scriptBreak() { append(0, 0, true); }
// Time 0 would mean an untimed key, so it becomes 1.
void scriptKeyAt(std::uint32_t time, std::uint8_t code) { append(code, 0, false, time == 0 ? 1 : time); }

void scriptPress(const KeyEvent& event, std::uint32_t time) { host.script.push_back({0, 0, false, time, event}); }

// Only ProgramExit is caught; any other exception goes on to the test.
ProgramExit runProgram(const std::function<void()>& part) {
    try {
        part();
    } catch (const ProgramExit& exit) {
        return exit;
    }
    return ProgramExit{-1, "", false};
}

void onEveryWait(std::function<void()> hook) { host.waitHook = std::move(hook); }

const std::vector<ToneEvent>& toneLog() { return host.tones; }
void clearToneLog() { host.tones.clear(); }
void setHostSeed(std::uint64_t seed) { host.seed = seed; }
const std::vector<std::string>& readerLog() { return host.readerTexts; }
bool typingWanted() { return host.typingWanted; }
const StatusText& statusText() { return host.statusText; }

// Cells past the last column are left out, so the text can cover fewer than length cells. The
// bytes are gathered first and converted to UTF-8 together.
std::string screenText(int column, int row, int length) {
    std::string text;
    for (int x = column; x < column + length && x <= videoColumns; ++x) text += static_cast<char>(characterAt(x, row));
    return cp866ToUtf8(text);
}

// Column and row count from 1 and are not checked against the screen's size.
std::uint8_t characterAt(int column, int row) { return shownScreen().page.cells[row - 1][column - 1].character; }

std::uint8_t attributeAt(int column, int row) { return shownScreen().page.cells[row - 1][column - 1].attribute; }
