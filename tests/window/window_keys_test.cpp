// SPDX-License-Identifier: GPL-2.0-or-later
// Key presses and typed text in the window as the PC keyboard gave them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "hosts/window/window_keys.h"

namespace {

// Checks how an SDL key press and typed UTF-8 text become the codes of a PC keyboard. A press runs
// through decodeKeyPress, and kindOf then sorts the outcome, asking pcKeyCodes for the character
// and scan code when the window keeps no claim on the key. Text takes the other route, through
// typedKeys and the same pcKeyCodes. A plain letter or digit must therefore give nothing as a
// press, or it would arrive twice.
SDL_Keysym press(SDL_Keycode key, SDL_Scancode place = SDL_SCANCODE_UNKNOWN, Uint16 modifiers = KMOD_NONE) {
    SDL_Keysym keysym{};
    keysym.sym = key;
    keysym.scancode = place;
    keysym.mod = modifiers;
    return keysym;
}

// Joins the window's own actions and the outcomes of pcKeyCodes in one enum, so that a table row
// can name either with a single value.
enum class Kind { none, key, ctrlBreak, toggleFullScreen, savePicture };

// What the press gives: the window's own, or the PC's key through the key contract.
Kind kindOf(const WindowKey& key, PcKeyCodes& codes) {
    // The three early returns leave codes as the caller passed it; only a real key reaches
    // pcKeyCodes below.
    if (key.kind == WindowKey::Kind::toggleFullScreen) return Kind::toggleFullScreen;
    if (key.kind == WindowKey::Kind::savePicture) return Kind::savePicture;
    if (key.kind == WindowKey::Kind::none) return Kind::none;
    codes = pcKeyCodes(key.key);
    // A key that pcKeyCodes has no code for counts as none, just like a press the window passes
    // over.
    return codes.kind == PcKeyCodes::Kind::ctrlBreak ? Kind::ctrlBreak : codes.kind == PcKeyCodes::Kind::key ? Kind::key : Kind::none;
}

TEST(WindowKeyPress, GivesThePcKeyOrLeavesTheCharacterToTheTextInput) {
    // The function key rows check one run of scan codes per modifier: F1 is 59, so F10 is 59 + 9 =
    // 68, while Shift+F1 starts at 84. The Russian rows give a Cyrillic keycode with the place of
    // Q or C, so Alt and Ctrl combinations must be decoded by the key's place and not by its
    // letter.
    struct Case {
        const char* what;
        SDL_Keysym keysym;
        Kind kind;
        int character, scanCode;
    } cases[] = {
        {"F1", press(SDLK_F1), Kind::key, 0, 59},
        {"F10", press(SDLK_F10), Kind::key, 0, 68},
        {"Shift+F1", press(SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT), Kind::key, 0, 84},
        {"Ctrl+F10", press(SDLK_F10, SDL_SCANCODE_F10, KMOD_RCTRL), Kind::key, 0, 103},
        {"Alt+F4", press(SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT), Kind::key, 0, 107},
        {"F12", press(SDLK_F12), Kind::key, 0, 134},
        {"Enter", press(SDLK_RETURN), Kind::key, 13, 28},
        {"keypad Enter", press(SDLK_KP_ENTER), Kind::key, 13, 28},
        {"Backspace", press(SDLK_BACKSPACE), Kind::key, 8, 14},
        {"Esc", press(SDLK_ESCAPE), Kind::key, 27, 1},
        {"Tab", press(SDLK_TAB), Kind::key, 9, 15},
        {"Shift+Tab", press(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT), Kind::key, 0, 15},
        {"Shift+F12", press(SDLK_F12, SDL_SCANCODE_F12, KMOD_RSHIFT), Kind::key, 0, 136},
        {"Ctrl+Enter", press(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL), Kind::key, 10, 28},
        {"Ctrl+2", press(SDLK_2, SDL_SCANCODE_2, KMOD_LCTRL), Kind::key, 0, 3},
        {"Ctrl+Up, which the PC passed over", press(SDLK_UP, SDL_SCANCODE_UP, KMOD_LCTRL), Kind::none, 0, 0},
        {"Up", press(SDLK_UP), Kind::key, 0, 72},
        {"Delete", press(SDLK_DELETE), Kind::key, 0, 83},
        {"Alt+X", press(SDLK_x, SDL_SCANCODE_X, KMOD_LALT), Kind::key, 0, 45},
        {"Alt+Q on a Russian layout", press(0x439, SDL_SCANCODE_Q, KMOD_LALT), Kind::key, 0, 16},
        {"Alt+1", press(SDLK_1, SDL_SCANCODE_1, KMOD_LALT), Kind::key, 0, 120},
        {"Alt+0", press(SDLK_0, SDL_SCANCODE_0, KMOD_LALT), Kind::key, 0, 129},
        {"Ctrl+A", press(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL), Kind::key, 1, 30},
        {"Ctrl+Z", press(SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL), Kind::key, 26, 44},
        {"Ctrl+C", press(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL), Kind::ctrlBreak, 0, 0},
        {"Ctrl+C on a Russian layout", press(0x441, SDL_SCANCODE_C, KMOD_RCTRL), Kind::ctrlBreak, 0, 0},
        {"Ctrl+Break", press(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL), Kind::ctrlBreak, 0, 0},
        {"F11", press(SDLK_F11), Kind::toggleFullScreen, 0, 0},
        {"Ctrl+F5", press(SDLK_F5, SDL_SCANCODE_F5, KMOD_RCTRL), Kind::savePicture, 0, 0},
        {"Shift+F5", press(SDLK_F5, SDL_SCANCODE_F5, KMOD_LSHIFT), Kind::key, 0, 88},
        {"Alt+Enter", press(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), Kind::toggleFullScreen, 0, 0},
        {"a letter", press(SDLK_a, SDL_SCANCODE_A), Kind::none, 0, 0},
        {"a digit", press(SDLK_5, SDL_SCANCODE_5), Kind::none, 0, 0},
        {"AltGr+Q (the right Alt types)", press(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT), Kind::none, 0, 0},
        {"Pause", press(SDLK_PAUSE, SDL_SCANCODE_PAUSE), Kind::none, 0, 0},
        {"Shift alone", press(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), Kind::none, 0, 0},
    };
    for (const Case& c : cases) {
        // Fresh for each row: kindOf may leave it untouched, and the rows without a key expect
        // both codes to be 0, not those of the row before.
        PcKeyCodes codes;
        EXPECT_EQ(kindOf(decodeKeyPress(c.keysym), codes), c.kind) << c.what;
        EXPECT_EQ(codes.character, c.character) << c.what;
        EXPECT_EQ(codes.scanCode, c.scanCode) << c.what;
    }
}

// The codes the characters of a text input type, as the keyboard buffer takes them.
std::string typedCodes(std::string_view utf8) {
    std::string codes;
    for (const KeyEvent& key : typedKeys(utf8)) {
        PcKeyCodes typed = pcKeyCodes(key);
        // Characters without a key code are dropped silently, so a shorter result is how the test
        // sees that something did not type.
        if (typed.kind == PcKeyCodes::Kind::key) codes.push_back(static_cast<char>(typed.character));
    }
    return codes;
}

TEST(WindowTypedText, ArrivesInCodePage866WithoutWhatItLacksNorTheGlyphsOfControls) {
    // Each Cyrillic letter is two bytes in UTF-8 and one here, while the space and digits keep
    // their ASCII codes. The space after \xAD also ends the hex escape, which would otherwise
    // swallow the digits.
    EXPECT_EQ(typedCodes("Иван 50"), "\x88\xA2\xA0\xAD 50");
    EXPECT_EQ(typedCodes("ёЁ№"), "\xF1\xF0\xFC");
    EXPECT_EQ(typedCodes("a€b日"), "ab");             // no euro sign nor CJK on the PC
    EXPECT_EQ(typedCodes("\u263A\u266A\u2190"), "\x01");  // the face types; ♪ would be Enter, ← Esc
}

}  // namespace
