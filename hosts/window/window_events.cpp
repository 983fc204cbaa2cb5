// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_events.h"

#include "platform/keyboard.h"
#include "platform/replay.h"
#include "hosts/vga/screen_picture.h"
#include "hosts/vga/screen_pixels.h"
#include "hosts/window/window_keys.h"
#include "hosts/window/window_screen.h"
#include "hosts/window/window_signals.h"

namespace {

// A press that gave a key of its own (F1, Alt+X, Ctrl+A ...) types nothing more: the text input
// SDL may send for the same press is dropped. Every text input follows its key press.
bool pressTaken = false;

void takeKeyPress(const SDL_KeyboardEvent& press) {
    WindowKey key = decodeKeyPress(press.keysym);
    pressTaken = key.kind != WindowKey::Kind::none;
    if (key.kind == WindowKey::Kind::key) pressKey(key.key);
    if (key.kind == WindowKey::Kind::toggleFullScreen && press.repeat == 0) toggleFullScreen();
    if (key.kind == WindowKey::Kind::savePicture && press.repeat == 0) saveNumberedPicture(".", screenPixels());
}

void takeText(const char* text) {
    if (pressTaken) {
        pressTaken = false;
        return;
    }
    for (const KeyEvent& typed : typedKeys(text)) pressKey(typed);
}

// Closing the window ends the game as Ctrl-Break does; a replay, as leaving it does.
[[noreturn]] void endAsCtrlBreak() {
    if (replayPlaying()) leaveReplay();
    keyboardSignalBreak();
    checkBreak();
    __builtin_unreachable();
}

}  // namespace

void handleWindowEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: endAsCtrlBreak();
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) endAsCtrlBreak();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            redrawWindow();
        break;
    case SDL_KEYDOWN: takeKeyPress(event.key); break;
    case SDL_TEXTINPUT: takeText(event.text.text); break;
    default: takeSignalEvent(event); break;
    }
}
