// SPDX-License-Identifier: GPL-2.0-or-later
// One table of PC keys, each pressed the way every host receives it (the terminal's bytes, the
// window's SDL press and text, the page's keyboard event, and for a character typed the page's
// text field too: a phone's keyboard, an input method, a paste), expecting the same character
// and scan code from all; where a host keeps a key for itself (the window's full screen, the
// browser's shortcuts), the row says so.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/pc_keys.h"
#include "hosts/terminal/key_decoder.h"
#include "hosts/web/dom_keys.h"
#include "hosts/window/window_keys.h"

namespace {

using Kind = PcKeyCodes::Kind;

// What a key comes to on the PC. The defaulted comparison covers all three fields, so a right
// character with a wrong scan code still fails its row.
struct Codes {
    Kind kind;
    int character, scanCode;
    bool operator==(const Codes&) const = default;
};

// GoogleTest finds this operator through the type's own namespace, so it has to stay beside Codes;
// a failed row then prints its three numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Codes& codes) {
    return out << "{" << static_cast<int>(codes.kind) << ", " << codes.character << ", " << codes.scanCode << "}";
}

// The scan code is left at 0 for characters that arrive as text, such as the digit 7; Enter, Tab,
// Backspace and Esc give theirs, as in typed(13, 28).
Codes typed(int character, int scanCode = 0) { return {Kind::key, character, scanCode}; }
// Character 0 marks an extended key, which only its scan code tells apart: F1 is 0 and 59.
Codes extended(int scanCode) { return {Kind::key, 0, scanCode}; }
const Codes ctrlBreak{Kind::ctrlBreak, 0, 0};
// The host passed the key on but it means nothing on a PC. This is not the same as nullopt, and
// the comparisons below keep the two apart.
const Codes nothing{Kind::none, 0, 0};

// What a host made of the key: the PC's codes, or nullopt where it kept the key for itself.
using Outcome = std::optional<Codes>;

// All three hosts' outcomes pass through this one conversion, so when they disagree on a row the
// difference lies in how a host decoded the key.
Codes codesOf(const KeyEvent& key) {
    PcKeyCodes codes = pcKeyCodes(key);
    return {codes.kind, codes.character, codes.scanCode};
}

// The length check makes sure that the whole sequence was taken as one key: if only the Esc of the
// seven bytes of Ctrl+F5 were taken, the rest would be left to arrive as typed characters. Being
// an EXPECT, it reports and lets the outcome be compared as well.
Outcome terminalOutcome(std::string_view bytes) {
    TerminalKey key = decodeKey(bytes, true);
    EXPECT_EQ(key.length, bytes.size()) << "one key";
    if (key.kind == TerminalKey::Kind::suspend) return std::nullopt;
    return key.kind == TerminalKey::Kind::key ? codesOf(key.key) : nothing;
}

// The key follows the keyboard layout and the place does not: Alt+B on a Russian layout has key
// 0x438 but still the place of B. The page's event has the same pair, as in "и" with "KeyB".
struct WindowPress {
    SDL_Keycode key;
    SDL_Scancode place;
    Uint16 modifiers;
    const char* text;  // what SDL's text input sends after the press, if anything
};

// Follows the order in which the window receives things: the press is decoded first, and the text
// counts only if the press gave no key. Reading both would let one press stand for two keys, since
// Enter comes with a text of its own.
Outcome windowOutcome(const WindowPress& press) {
    SDL_Keysym keysym{};
    keysym.sym = press.key;
    keysym.scancode = press.place;
    keysym.mod = press.modifiers;
    WindowKey key = decodeKeyPress(keysym);
    if (key.kind == WindowKey::Kind::toggleFullScreen || key.kind == WindowKey::Kind::savePicture) return std::nullopt;
    if (key.kind == WindowKey::Kind::key) return codesOf(key.key);
    if (press.text == nullptr) return nothing;
    // The leading colons are needed: the new variable's name already hides the function of the
    // same name inside its own initialiser.
    std::vector<KeyEvent> typedKeys = ::typedKeys(press.text);
    EXPECT_EQ(typedKeys.size(), 1u) << "one character";
    // The size check above does not stop the function, so an empty list has to be caught here
    // before front() is called on it.
    return typedKeys.empty() ? nothing : codesOf(typedKeys.front());
}

// Leaving the event to the browser is the page's way of keeping a key from the game; an action
// that is neither that nor a key counts as nothing.
Outcome pageOutcome(const DomKeyEvent& event) {
    DomKey key = domKey(event);
    if (key.action == DomKeyAction::browser) return std::nullopt;
    return key.action == DomKeyAction::key ? codesOf(key.key) : nothing;
}

// Bits, so that a row can name both hosts with |. The terminal has none, because it has to deliver
// every row.
constexpr unsigned keptByWindow = 1, keptByPage = 2;

// The codes are filled in even where a host keeps the key, since the other hosts must still give
// them. In the page's event the flags go by position: Ctrl is third, Alt fourth and Shift sixth.
struct Row {
    const char* what;
    std::string terminal;
    WindowPress window;
    DomKeyEvent page;
    Codes codes;
    unsigned keptBy = 0;  // the hosts that keep the key for themselves
};

// These have to be constexpr: alt | shift is an int, and a braced initialiser accepts it as a
// Uint16 only when it is a constant that fits.
constexpr Uint16 none = KMOD_NONE, shift = KMOD_LSHIFT, ctrl = KMOD_LCTRL, alt = KMOD_LALT;
constexpr SDL_Scancode anywhere = SDL_SCANCODE_UNKNOWN;

// Literals such as "\x1b" "b" are split because a hex escape would swallow a following b, D, 1 or
// 0 as another digit. Ctrl+2 sends a zero byte, which a plain literal would lose as its
// terminator. In the terminal's sequences the number after the semicolon is 2 for Shift, 3 for Alt
// and 5 for Ctrl. The scan codes of F1 to F10 run on from 59 plain, 84 with Shift, 94 with Ctrl
// and 104 with Alt, so Ctrl+F10 is 94 + 9 = 103; F11 and F12 lie outside these runs.
const Row rows[] = {
    {"F1", "\x1bOP", {SDLK_F1, SDL_SCANCODE_F1, none, nullptr}, {"F1", "F1"}, extended(59)},
    {"Shift+F1", "\x1b[1;2P", {SDLK_F1, SDL_SCANCODE_F1, shift, nullptr}, {"F1", "F1", false, false, false, true}, extended(84)},
    {"Ctrl+F10", "\x1b[21;5~", {SDLK_F10, SDL_SCANCODE_F10, ctrl, nullptr}, {"F10", "F10", true}, extended(103)},
    {"Alt+F2", "\x1b[1;3Q", {SDLK_F2, SDL_SCANCODE_F2, alt, nullptr}, {"F2", "F2", false, true}, extended(105)},
    {"F5", "\x1b[15~", {SDLK_F5, SDL_SCANCODE_F5, none, nullptr}, {"F5", "F5"}, extended(63)},
    {"Ctrl+F5: the window's picture, the browser's reload", "\x1b[15;5~", {SDLK_F5, SDL_SCANCODE_F5, ctrl, nullptr}, {"F5", "F5", true}, extended(98), keptByWindow | keptByPage},
    {"F11: full screen in the window and the browser", "\x1b[23~", {SDLK_F11, SDL_SCANCODE_F11, none, nullptr}, {"F11", "F11"}, extended(133), keptByWindow | keptByPage},
    {"Shift+F12: the browser's tools", "\x1b[24;2~", {SDLK_F12, SDL_SCANCODE_F12, shift, nullptr}, {"F12", "F12", false, false, false, true}, extended(136), keptByPage},
    {"Alt+B", "\x1b" "b", {SDLK_b, SDL_SCANCODE_B, alt, nullptr}, {"b", "KeyB", false, true}, extended(48)},
    {"Alt+B on a Russian layout", "\x1bи", {0x438, SDL_SCANCODE_B, alt, nullptr}, {"и", "KeyB", false, true}, extended(48)},
    {"Alt+Shift+D", "\x1b" "D", {SDLK_d, SDL_SCANCODE_D, alt | shift, nullptr}, {"D", "KeyD", false, true, false, true}, extended(32)},
    {"Alt+1", "\x1b" "1", {SDLK_1, SDL_SCANCODE_1, alt, nullptr}, {"1", "Digit1", false, true}, extended(120)},
    {"Alt+0", "\x1b" "0", {SDLK_0, SDL_SCANCODE_0, alt, nullptr}, {"0", "Digit0", false, true}, extended(129)},
    {"Alt+=", "\x1b=", {SDLK_EQUALS, SDL_SCANCODE_EQUALS, alt, nullptr}, {"=", "Equal", false, true}, extended(131)},
    {"Alt+Enter: the window's full screen", "\x1b\r", {SDLK_RETURN, SDL_SCANCODE_RETURN, alt, nullptr}, {"Enter", "Enter", false, true}, nothing, keptByWindow | keptByPage},
    {"Ctrl+C", "\x03", {SDLK_c, SDL_SCANCODE_C, ctrl, nullptr}, {"c", "KeyC", true}, ctrlBreak},
    {"Ctrl+C on a Russian layout", "\x03", {0x441, SDL_SCANCODE_C, ctrl, nullptr}, {"с", "KeyC", true}, ctrlBreak},
    {"Ctrl+A: the browser selects all", "\x01", {SDLK_a, SDL_SCANCODE_A, ctrl, nullptr}, {"a", "KeyA", true}, typed(1, 30), keptByPage},
    {"Ctrl+2: the browser's second tab", std::string(1, '\0'), {SDLK_2, SDL_SCANCODE_2, ctrl, nullptr}, {"2", "Digit2", true}, extended(3), keptByPage},
    {"Enter", "\r", {SDLK_RETURN, SDL_SCANCODE_RETURN, none, "\r"}, {"Enter", "Enter"}, typed(13, 28)},
    {"Backspace", "\x7f", {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, none, nullptr}, {"Backspace", "Backspace"}, typed(8, 14)},
    {"Esc", "\x1b", {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, none, nullptr}, {"Escape", "Escape"}, typed(27, 1)},
    {"Tab", "\t", {SDLK_TAB, SDL_SCANCODE_TAB, none, nullptr}, {"Tab", "Tab"}, typed(9, 15)},
    {"Shift+Tab", "\x1b[Z", {SDLK_TAB, SDL_SCANCODE_TAB, shift, nullptr}, {"Tab", "Tab", false, false, false, true}, extended(15)},
    {"Up", "\x1b[A", {SDLK_UP, SDL_SCANCODE_UP, none, nullptr}, {"ArrowUp", "ArrowUp"}, extended(72)},
    {"Ctrl+Left", "\x1b[1;5D", {SDLK_LEFT, SDL_SCANCODE_LEFT, ctrl, nullptr}, {"ArrowLeft", "ArrowLeft", true}, extended(115)},
    {"Ctrl+Up: nothing on a PC", "\x1b[1;5A", {SDLK_UP, SDL_SCANCODE_UP, ctrl, nullptr}, {"ArrowUp", "ArrowUp", true}, nothing, keptByPage},
    {"Del", "\x1b[3~", {SDLK_DELETE, SDL_SCANCODE_DELETE, none, nullptr}, {"Delete", "Delete"}, extended(83)},
    {"the digit 7", "7", {SDLK_7, SDL_SCANCODE_7, none, "7"}, {"7", "Digit7"}, typed('7')},
    {"a capital B", "B", {SDLK_b, SDL_SCANCODE_B, shift, "B"}, {"B", "KeyB", false, false, false, true}, typed('B')},
    {"a small b", "b", {SDLK_b, SDL_SCANCODE_B, none, "b"}, {"b", "KeyB"}, typed('b')},
    {"Cyrillic Zhe", "Ж", {0x416, SDL_SCANCODE_SEMICOLON, shift, "Ж"}, {"Ж", "Semicolon", false, false, false, true}, typed(134)},
    {"Cyrillic small zhe", "ж", {0x436, SDL_SCANCODE_SEMICOLON, none, "ж"}, {"ж", "Semicolon"}, typed(166)},
    {"Cyrillic Yo", "Ё", {0x401, SDL_SCANCODE_GRAVE, shift, "Ё"}, {"Ё", "Backquote", false, false, false, true}, typed(240)},
    {"the note glyph, no Enter", "♪", {SDLK_UNKNOWN, anywhere, none, "♪"}, {"♪", ""}, nothing},
};

TEST(CrossHostKeys, EveryHostGivesThePcsCodesForTheSameKey) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(terminalOutcome(row.terminal), Outcome(row.codes)) << "terminal";
        // A kept key is a demand, not a permission: if the window passed the key on after all, the
        // row would fail.
        EXPECT_EQ(windowOutcome(row.window), (row.keptBy & keptByWindow) != 0 ? std::nullopt : Outcome(row.codes)) << "window";
        EXPECT_EQ(pageOutcome(row.page), (row.keptBy & keptByPage) != 0 ? std::nullopt : Outcome(row.codes)) << "page";
        // Picks the rows whose page key is the character itself. Enter, Tab and Ctrl+A have codes
        // below the blank, extended keys have 0, and the note glyph has no key at all.
        bool typesCharacter = row.codes.kind == Kind::key && row.codes.character >= ' ' && !row.page.control && !row.page.alt;
        if (typesCharacter) {
            // A text field reports the character without a key, so "Ж" must come to 134 with scan
            // code 0, just as from the key press.
            EXPECT_EQ(codesOf(typedCharacter(row.page.key)), row.codes) << "page's text field";
        }
    }
}

// The names the page's own controls press keys by, and the characters that stand for a key.
TEST(PcKeyNames, EveryKeyIsFoundByItsNameAndEveryLetterByWhatItTypes) {
    // Going from key to name and back also proves the names distinct: if two keys shared one, a
    // lookup could return only one of them. The loop counts through the enumeration, so a new key
    // is covered only if it stands between a and pause.
    for (int key = static_cast<int>(PcKey::a); key <= static_cast<int>(PcKey::pause); ++key) {
        std::string_view name = pcKeyName(static_cast<PcKey>(key));
        EXPECT_EQ(pcKeyNamed(name), static_cast<PcKey>(key)) << name;
    }
    EXPECT_EQ(pcKeyNamed("F13"), PcKey::none);
    // Names are matched with their case.
    EXPECT_EQ(pcKeyNamed("f1"), PcKey::none);
    // The cp866 literals hold one byte a character, so the first byte is the whole letter; in
    // UTF-8 it would be half of one.
    struct Typing {
        std::string_view character;
        PcKey key;
    } typings[] = {{"q", PcKey::q}, {"Q", PcKey::q}, {"й"_cp866, PcKey::q}, {"Й"_cp866, PcKey::q}, {"ь"_cp866, PcKey::m},
                   {"0", PcKey::digit0}, {"-", PcKey::minus}, {"\\", PcKey::backslash}, {";", PcKey::none},
                   {"х"_cp866, PcKey::none}};
    for (const Typing& typing : typings) {
        // Cyrillic letters lie above 127: й is 169, which a signed char would hold as -87.
        EXPECT_EQ(keyTyping(static_cast<std::uint8_t>(typing.character[0])), typing.key) << static_cast<int>(typing.character[0]);
    }
}

}  // namespace
