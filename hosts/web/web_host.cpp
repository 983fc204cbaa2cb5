// SPDX-License-Identifier: GPL-2.0-or-later
// The web page as the game's host. The game runs on the page's one thread: every wait hands
// control back to the page (Asyncify unwinds the game's stack and rewinds it when the wait's
// promise settles), so keys, drawing and sound happen between two steps of the game. The page's
// script (web/) supplies Module.page: the canvas, the timers, the speaker's worklet, the screen
// reader's live region, the text field for a phone's keyboard and the end.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "hosts/shared/host_loop.h"
#include "platform/keyboard.h"
#include "hosts/shared/seed.h"
#include "platform/replay.h"
#include "platform/replay_speed.h"
#include "hosts/web/dom_keys.h"
#include "hosts/web/web_replay.h"
#include "hosts/web/web_screen.h"

namespace {

constexpr const char* fontPath = "/kestrom/cp866-8x16.psf";

const double startTime = emscripten_get_now();

// The key event the page is reporting, written by the page before it calls webKeyDown.
char keyValue[64];
char keyCode[64];

// clang-format off
EM_ASYNC_JS(void, pageSleep, (double ms, int wakeOnKey), { await Module.page.sleep(ms, wakeOnKey !== 0); });

EM_JS(void, pageTone, (std::uint32_t time, int hz, std::uint32_t now, int heard), {
    Module.page.tone(time, hz, now, heard !== 0);
});

EM_JS(void, pageSpeak, (const char* text, int length), { Module.page.speak(UTF8ToString(text, length)); });

EM_JS(void, pageTyping, (int wanted), { Module.page.typing(wanted !== 0); });

EM_JS(void, pageStatus, (const char* purse, int purseLength, const char* stake, int stakeLength, const char* result,
                         int resultLength), {
    Module.page.status(UTF8ToString(purse, purseLength), UTF8ToString(stake, stakeLength), UTF8ToString(result, resultLength));
});

EM_JS(void, pageEnd, (int code, const char* text, int length), { Module.page.end(code, UTF8ToString(text, length)); });

// The page keeps a written file in the browser's storage; 1 once it is stored there, 0 when not.
EM_ASYNC_JS(int, pageStoreFile, (const char* written, const char* target), {
    return await Module.page.storeFile(UTF8ToString(written), UTF8ToString(target)) ? 1 : 0;
});

// An address setting the game refuses: the page says what it must be, and no game starts.
EM_JS(void, pageRefuseSetting, (const char* name, const char* rule, int length), {
    Module.page.refuseSetting(UTF8ToString(name), UTF8ToString(rule, length));
});

// The replay's speed as the address asks it (?speed=), "1" when it asks none, written into text;
// gives the bytes written, size - 1 at most.
EM_JS(int, pageReplaySpeed, (char* text, int size), {
    return stringToUTF8(String(Module.page.replaySpeed ?? '1'), text, size);
});
// clang-format on

[[noreturn]] void refuseSetting(const char* name, std::string_view rule) {
    pageRefuseSetting(name, rule.data(), static_cast<int>(rule.size()));
    for (;;) pageSleep(-1, false);
}

// The speed of a replay the page plays, by the command line's rule; nothing when refused.
std::optional<double> askedReplaySpeed() {
    char text[32];
    int length = pageReplaySpeed(text, sizeof text);
    if (length >= static_cast<int>(sizeof text) - 1) return std::nullopt;  // far longer than any speed
    return parseReplaySpeed(std::string_view(text, static_cast<std::size_t>(length)));
}

std::vector<std::uint8_t> readWholeFile(const char* path) {
    std::vector<std::uint8_t> bytes;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return bytes;
    std::uint8_t chunk[4096];
    while (std::size_t got = std::fread(chunk, 1, sizeof chunk, file)) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* webKeyValue() { return keyValue; }
EMSCRIPTEN_KEEPALIVE char* webKeyCode() { return keyCode; }
EMSCRIPTEN_KEEPALIVE int webKeyValueSize() { return sizeof keyValue; }

// A key went down on the page; true when it is the game's (the page then keeps the browser's
// own meaning of it from firing, and wakes a wait for a key).
EMSCRIPTEN_KEEPALIVE int webKeyDown(int control, int alt, int meta, int shift) {
    if (replayPlaying()) return 0;  // a replay's viewer uses the page's own controls
    DomKey key = domKey({keyValue, keyCode, control != 0, alt != 0, meta != 0, shift != 0});
    if (key.action == DomKeyAction::key) pressKey(key.key);
    return key.action != DomKeyAction::browser;
}

// A key the page's own controls press: its name (written where the key value goes) and the
// modifiers held; true when the PC gave a key for it (the page then wakes a wait for a key).
EMSCRIPTEN_KEEPALIVE int webPressKey(int shift, int control, int alt) {
    if (replayPlaying()) return 0;
    return pressKey(pageKey(keyValue, shift != 0, control != 0, alt != 0));
}

// A character of the page's text field (written where the key value goes); true when the PC
// gave a key for it.
EMSCRIPTEN_KEEPALIVE int webTypeCharacter() { return pressKey(typedCharacter(keyValue)); }

}  // extern "C"

void hostStart() {
    ::umask(022);  // Emscripten starts with 0777, which would leave saved games unreadable after a reload
    if (!loadScreenFont(readWholeFile(fontPath))) hostExit(1, "kestrom: the screen font could not be read.\n");
    if (!seedSettingAccepted()) refuseSetting("seed", seedRule);
    std::optional<double> speed = askedReplaySpeed();
    if (!speed) refuseSetting("speed", replaySpeedRule);
    startWebReplay(*speed);
}

std::uint32_t hostNow() {
    return replayPlaying() ? replayNow() : static_cast<std::uint32_t>(emscripten_get_now() - startTime);
}

void surfaceTakeInput() {}  // the page hands each key over as it comes (webKeyDown, webPressKey), while the game sleeps

bool surfacePaused() { return false; }

// The one point where the game hands control back to the page: Asyncify unwinds here.
void surfaceSleep(int ms, bool wakeOnKey) { pageSleep(ms, wakeOnKey); }

// A replay is heard at its own pace only, as on the desktop.
void hostToneAt(std::uint32_t time, std::uint16_t hz) {
    pageTone(time, hz, hostNow(), !replayPlaying() || replayAtFullSpeed() ? 1 : 0);
}

void hostReaderText(std::string_view utf8Text) { pageSpeak(utf8Text.data(), static_cast<int>(utf8Text.size())); }

void hostTypingWanted(bool wanted) { pageTyping(wanted ? 1 : 0); }

void hostStatusText(std::string_view purse, std::string_view stake, std::string_view result) {
    pageStatus(purse.data(), static_cast<int>(purse.size()), stake.data(), static_cast<int>(stake.size()),
               result.data(), static_cast<int>(result.size()));
}

bool hostStoreFile(const std::string& written, const std::string& target) {
    return pageStoreFile(written.c_str(), target.c_str()) != 0;
}

// The page puts ?seed= into the environment as KESTROM_SEED, as it stands; hostStart refuses a
// value that names no seed.
std::uint64_t hostSeed() { return startSeed(); }

// The last screen stays up, blinking where it blinks, until the page starts the next game in a
// fresh instance; from then on this one's waits never end. A replayed game's end is the replay's:
// its clock goes on with the wall's, and the game's code and last words are not the viewer's.
[[noreturn]] void hostExit(int code, std::string_view finalText) {
    ReplayEnding ending = endOfReplay(code, finalText);
    stopRecording();  // the game's replay ends here
    pageTone(hostNow(), 0, hostNow(), 1);
    surfacePresent(hostNow());
    pageEnd(ending.code, ending.finalText.data(), static_cast<int>(ending.finalText.size()));
    showScreenForever();
}
