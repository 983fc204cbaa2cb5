// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/web/web_replay.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/host.h"
#include "hosts/shared/host_loop.h"
#include "platform/replay.h"
#include "platform/replay_file.h"
#include "hosts/shared/screen_tracker.h"
#include "platform/wall_clock.h"

namespace {

constexpr const char* givenReplayPath = "/tmp/kestrom-given.replay";  // written by the page before the game starts
constexpr std::uint32_t yieldEveryMs = 30;  // a replay played as fast as it goes still lets the page draw
constexpr int pausedSliceMs = 1000;         // a page's wait without bound never ends, even for a key

std::uint32_t lastYield = 0;
std::string handedOver;  // the last text given to the page

// clang-format off
EM_JS(void, pageReplayRefused, (const char* error, int length), { Module.page.replayRefused(UTF8ToString(error, length)); });
EM_JS(void, pageRoundEnded, (int round), { Module.page.roundEnded(round); });
// clang-format on

std::string readGivenReplay() {
    std::string text;
    std::FILE* file = std::fopen(givenReplayPath, "rb");
    if (file == nullptr) return text;
    char chunk[4096];
    while (std::size_t got = std::fread(chunk, 1, sizeof chunk, file)) text.append(chunk, got);
    std::fclose(file);
    std::remove(givenReplayPath);
    return text;
}

// Keeps the replay's pace: sleeps until its clock reaches time, presenting the screen as it blinks
// and waking for the page's play/pause; a paused replay sleeps until it goes on.
void paceOnPage(std::uint32_t time) {
    for (;;) {
        if (replayPaused()) {  // until the page's play/pause wakes the wait
            surfacePresent(replayNow());
            surfaceSleep(pausedSliceMs, true);
            continue;
        }
        int msLeft = msUntilReplayTime(time);
        if (msLeft <= 0) break;
        std::uint32_t shown = replayTimeShown(time);
        surfacePresent(shown);
        int untilBlink = msUntilScreenChange(presentedScreen, shown);
        surfaceSleep(untilBlink >= 0 ? std::min(msLeft, untilBlink) : msLeft, true);
        lastYield = wallClockMs();
    }
    if (wallClockMs() - lastYield >= yieldEveryMs) {
        surfacePresent(time);
        surfaceSleep(0, false);
        lastYield = wallClockMs();
    }
}

void presentRoundEnd(int round) {
    surfacePresent(hostNow());
    pageRoundEnded(round);
}

}  // namespace

void startWebReplay(double speed) {
    std::string given = readGivenReplay();
    if (given.empty()) {
        startRecordingInMemory(KESTROM_VERSION);  // the page hands it over as it stands (webRecordedReplay)
        return;
    }
    ReplayOrError read = readReplay(given);
    if (!read.replay) {
        pageReplayRefused(read.error.data(), static_cast<int>(read.error.size()));
        for (;;) surfaceSleep(-1, false);
    }
    setReplayPacer(paceOnPage);
    setRoundEndHook(presentRoundEnd);
    lastYield = wallClockMs();
    startPlayback(*read.replay, speed);
}

extern "C" {

// The game so far as a replay's text: every round it finished, and its end once it ended.
EMSCRIPTEN_KEEPALIVE const char* webRecordedReplay() {
    handedOver = recordedReplayText();  // written a checked round at a time: whole as it stands
    return handedOver.c_str();
}

// Pauses the replay or lets it go on (the page then wakes the game's wait); 1 when it is paused.
EMSCRIPTEN_KEEPALIVE int webReplayPlayPause() {
    KeyEvent space;
    space.character = U' ';
    replayViewerKey(space);
    return replayPaused() ? 1 : 0;
}

}  // extern "C"
