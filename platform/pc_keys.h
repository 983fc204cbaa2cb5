// SPDX-License-Identifier: GPL-2.0-or-later
// The one key contract of every host. A host turns its own key events into a KeyEvent: a key of
// the PC keyboard by name with Shift, Ctrl and Alt held, or a character typed in the host's own
// keyboard layout. One table then gives what the PC keyboard gave the program for it: a
// character with its scan code, 0 and the scan code of an extended key, Ctrl-Break, or nothing
// (a combination the PC's keyboard BIOS passed over, such as Ctrl+Up or Alt+Enter).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/cp866.h"

// The keys of the PC keyboard, by their place whatever the layout prints on them.
enum class PcKey : std::uint8_t {
    none,  // no key by name: the event is a typed character
    // clang-format off
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    digit1, digit2, digit3, digit4, digit5, digit6, digit7, digit8, digit9, digit0,
    minus, equals, bracketLeft, bracketRight, backslash,
    escape, backspace, tabKey, enter,  // not "tab": terminfo's term.h defines that
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    up, down, left, right, home, end, pageUp, pageDown, insert, del,
    keypadCentre, keypadMinus, keypadPlus, keypadStar, keypadSlash,
    // clang-format on
    pause,  // with Ctrl: Break
};

constexpr PcKey pcKeyAfter(PcKey first, int steps) { return static_cast<PcKey>(static_cast<int>(first) + steps); }
constexpr PcKey letterKey(int letter) { return pcKeyAfter(PcKey::a, letter); }  // 0 for A .. 25 for Z
constexpr PcKey functionKey(int n) { return pcKeyAfter(PcKey::f1, n - 1); }     // F1-F12

struct KeyEvent {
    PcKey key = PcKey::none;
    char32_t character = 0;  // when key is none: the character typed (with Shift already applied)
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

constexpr KeyEvent typedKey(char32_t character) { return {PcKey::none, character}; }

struct PcKeyCodes {
    enum class Kind : std::uint8_t { none, key, ctrlBreak };
    Kind kind = Kind::none;
    std::uint8_t character = 0;  // 0 for an extended key, whose scan code follows
    std::uint8_t scanCode = 0;   // 0 for a typed character: the host knows no key for it
};

// What the PC keyboard gave for the event. Alt counts before Ctrl, and Ctrl before Shift, as on
// the PC. A typed character alone gives its code page 866 code (typedCharacterCode); with Ctrl
// or Alt it stands for the key that types it (a Latin letter, a Cyrillic letter of the Russian
// layout, a digit ...). Ctrl+C and Ctrl+Pause (Break) are Ctrl-Break.
PcKeyCodes pcKeyCodes(const KeyEvent& event);

// The key of a name: "A"-"Z", "0"-"9", "-", "=", "[", "]", "\", "Esc", "Backspace", "Tab",
// "Enter", "F1"-"F12", "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
// "Keypad5", "Keypad-", "Keypad+", "Keypad*", "Keypad/", "Pause"; none for any other.
PcKey pcKeyNamed(std::string_view name);
std::string_view pcKeyName(PcKey key);

// The key that types this code page 866 character: a Latin letter (either case), a Cyrillic letter
// of the Russian layout on the same key, a digit, "-", "=", "[", "]" or "\"; none for any other.
PcKey keyTyping(std::uint8_t code);

// Control codes, one rule for the game, the console and every host's key mapping. Codes 0-31 are
// controls: keys type them (Ctrl with a letter, Backspace, Tab, Enter, Esc), they are no
// character of a name, and the PC shows a glyph for each when one is written (☺ for 1, ♪ for 13).
constexpr bool isControlCode(std::uint8_t code) { return code < 32; }
// The controls the console acts on when they are written: bell, left, line feed, carriage return.
constexpr bool isConsoleControl(std::uint8_t code) { return code == 7 || code == 8 || code == 10 || code == 13; }
// The controls something acts on: the console's, and the keys Tab, Ctrl-Z (suspend) and Esc.
// clang-format off
constexpr bool isActedOnControl(std::uint8_t code) { return isConsoleControl(code) || code == 9 || code == 26 || code == 27; }
// clang-format on

// The key code of a character typed or pasted into a host: its code page 866 code, or -1 when the
// code page lacks it or it is the glyph of a control something acts on. Such a glyph is dropped,
// not taken for its control, so that a typed "♪" never presses Enter nor a "←" Esc; the other
// glyphs (☺, ♫ ...) are typed as their codes. Control characters themselves are no typed
// characters (-1): a host maps them with the keys that send them.
constexpr int typedCharacterCode(char32_t character) {
    int code = unicodeToCp866(character);
    return code < 0 || isActedOnControl(static_cast<std::uint8_t>(code)) ? -1 : code;
}
