// SPDX-License-Identifier: GPL-2.0-or-later
// The page's key events as the game reads them: the names the browser gives its keys, typed
// characters of any layout in code page 866, Ctrl-C wherever the layout puts its letter.
#include <gtest/gtest.h>

#include "hosts/web/dom_keys.h"

namespace {

enum class Action { browser, swallowed, key, ctrlBreak };

struct Case {
    DomKeyEvent event;
    Action action;
    std::uint8_t character;
    std::uint8_t scanCode;
};

// What the event gives: the browser's or nothing, or the PC's key through the key contract.
Action actionOf(const DomKey& key, PcKeyCodes& codes) {
    if (key.action != DomKeyAction::key) return key.action == DomKeyAction::browser ? Action::browser : Action::swallowed;
    codes = pcKeyCodes(key.key);
    return codes.kind == PcKeyCodes::Kind::ctrlBreak ? Action::ctrlBreak : Action::key;
}

TEST(DomKeys, EventsBecomeThePcsKeys) {
    const Case cases[] = {
        {{"F1", "F1"}, Action::key, 0, 59},
        {{"F10", "F10"}, Action::key, 0, 68},
        {{"Enter", "NumpadEnter"}, Action::key, 13, 28},
        {{"Backspace", "Backspace"}, Action::key, 8, 14},
        {{"Escape", "Escape"}, Action::key, 27, 1},
        {{"ArrowUp", "ArrowUp"}, Action::key, 0, 72},
        {{"7", "Digit7"}, Action::key, '7', 0},
        {{"й", "KeyQ"}, Action::key, 0xA9, 0},   // a Russian layout
        {{"Ё", "Backquote"}, Action::key, 0xF0, 0},
        {{"р", "KeyH"}, Action::key, 0xE0, 0},   // Cyrillic er, not the Latin p
        {{"@", "KeyQ", true, true}, Action::key, '@', 0},     // AltGr, which Windows reports as Ctrl and Alt
        {{"c", "KeyC", true}, Action::ctrlBreak, 0, 0},
        {{"с", "KeyC", true}, Action::ctrlBreak, 0, 0},      // Ctrl and the C key, Russian layout
        {{"w", "KeyW", true}, Action::swallowed, 0, 0},      // the tab stays open
        {{"♪", ""}, Action::swallowed, 0, 0},                // a glyph of a control code is not that key
        {{"€", "KeyE"}, Action::swallowed, 0, 0},            // code page 866 has no euro
        {{"F5", "F5", true}, Action::browser, 0, 0},
        {{"F12", "F12"}, Action::browser, 0, 0},
        {{"Shift", "ShiftLeft"}, Action::browser, 0, 0},
        {{"Dead", "BracketLeft"}, Action::browser, 0, 0},
        {{"d", "KeyD", false, true}, Action::key, 0, 32},   // Alt+D, whatever the browser made of it
        {{"F1", "F1", false, false, false, true}, Action::key, 0, 84},  // Shift+F1 is no help
        {{"Tab", "Tab", false, false, false, true}, Action::key, 0, 15},
        {{"Cancel", "Pause", true}, Action::ctrlBreak, 0, 0},         // Ctrl+Break
        {{"F11", "F11"}, Action::browser, 0, 0},
        {{"F5", "F5"}, Action::key, 0, 63},                           // no reload by accident
        {{"F5", "F5", false, false, false, true}, Action::browser, 0, 0},
        {{"F4", "F4", false, true}, Action::browser, 0, 0},
        {{"PageDown", "PageDown", true}, Action::browser, 0, 0},
        {{"r", "KeyR", true}, Action::browser, 0, 0},
        {{"Enter", "Enter", false, true}, Action::browser, 0, 0},     // Alt+Enter: nothing on a PC
        {{"r", "KeyR", false, false, true}, Action::browser, 0, 0},
    };
    for (const Case& c : cases) {
        PcKeyCodes codes;
        EXPECT_EQ(actionOf(domKey(c.event), codes), c.action) << c.event.key;
        if (c.action != Action::key) continue;
        EXPECT_EQ(codes.character, c.character) << c.event.key;
        EXPECT_EQ(codes.scanCode, c.scanCode) << c.event.key;
    }
}

// The page's text field hands over what it took in: a character is typed as itself (the table
// of every host's keys, tests/keys, checks which), and text of any other length is no key, even
// where it spells a key's name.
TEST(DomKeys, TheTextFieldTypesOneCharacterAndNoKeyName) {
    for (const char* notOne : {"", "Enter", "F1", "ab"}) {
        EXPECT_EQ(pcKeyCodes(typedCharacter(notOne)).kind, PcKeyCodes::Kind::none) << notOne;
    }
    EXPECT_EQ(pcKeyCodes(typedCharacter("A")).character, 'A');  // not the key A, which types "a"
    EXPECT_EQ(pcKeyCodes(pageKey("A", false, false, false)).character, 'a');
}

// The page's own controls press keys by the PC's names, or type a character.
TEST(DomKeys, ThePagesControlsPressKeysByName) {
    struct Press {
        const char* name;
        bool shift, ctrl, alt;
        PcKeyCodes::Kind kind;
        std::uint8_t character, scanCode;
    } presses[] = {
        {"F1", false, false, false, PcKeyCodes::Kind::key, 0, 59},
        {"F1", true, false, false, PcKeyCodes::Kind::key, 0, 84},
        {"Enter", false, false, false, PcKeyCodes::Kind::key, 13, 28},
        {"Esc", false, false, false, PcKeyCodes::Kind::key, 27, 1},
        {"B", false, false, true, PcKeyCodes::Kind::key, 0, 48},
        {"C", false, true, false, PcKeyCodes::Kind::ctrlBreak, 0, 0},
        {"7", false, false, false, PcKeyCodes::Kind::key, '7', 8},
        {"й", false, false, false, PcKeyCodes::Kind::key, 0xA9, 0},
        {"F13", false, false, false, PcKeyCodes::Kind::none, 0, 0},
        {"", false, false, false, PcKeyCodes::Kind::none, 0, 0},
    };
    for (const Press& press : presses) {
        PcKeyCodes codes = pcKeyCodes(pageKey(press.name, press.shift, press.ctrl, press.alt));
        EXPECT_EQ(codes.kind, press.kind) << press.name;
        EXPECT_EQ(codes.character, press.character) << press.name;
        EXPECT_EQ(codes.scanCode, press.scanCode) << press.name;
    }
}

}  // namespace
