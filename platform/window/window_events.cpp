#include "platform/window/window_events.h"

#include "platform/keyboard.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_screen.h"

namespace {

// A press that gave a key of its own (F1, Alt+X, Ctrl+A ...) types nothing more: the text input
// SDL may send for the same press is dropped. Every text input follows its key press.
bool pressTaken = false;

void takeKeyPress(const SDL_KeyboardEvent& press) {
    WindowKey key = decodeKeyPress(press.keysym);
    pressTaken = key.kind != WindowKey::Kind::none;
    switch (key.kind) {
    case WindowKey::Kind::key:
        keyboardPush(key.character, key.scanCode);  // a full buffer drops the key, as the PC does
        break;
    case WindowKey::Kind::ctrlBreak:
        keyboardSignalBreak();
        break;
    case WindowKey::Kind::toggleFullScreen:
        if (press.repeat == 0) toggleFullScreen();
        break;
    case WindowKey::Kind::none:
        break;
    }
}

void takeText(const char* text) {
    if (pressTaken) {
        pressTaken = false;
        return;
    }
    for (char code : typedCodes(text)) keyboardPush(static_cast<std::uint8_t>(code), 0);
}

[[noreturn]] void endAsCtrlBreak() {
    keyboardSignalBreak();
    checkBreak();
    __builtin_unreachable();
}

}  // namespace

void handleWindowEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        endAsCtrlBreak();
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) endAsCtrlBreak();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) redrawWindow();
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        forgetFrame();
        break;
    case SDL_KEYDOWN:
        takeKeyPress(event.key);
        break;
    case SDL_TEXTINPUT:
        takeText(event.text.text);
        break;
    default:
        break;
    }
}
