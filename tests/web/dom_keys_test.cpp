// The page's key events as the game reads them: the names the browser gives its keys, typed
// characters of any layout in code page 866, Ctrl-C wherever the layout puts its letter.
#include <gtest/gtest.h>

#include "platform/web/dom_keys.h"

namespace {

struct Case {
    DomKeyEvent event;
    DomKeyAction action;
    std::uint8_t character;
    std::uint8_t scanCode;
};

TEST(DomKeys, EventsBecomeThePcsKeys) {
    const Case cases[] = {
        {{"F1", "F1"}, DomKeyAction::key, 0, 59},
        {{"F10", "F10"}, DomKeyAction::key, 0, 68},
        {{"Enter", "NumpadEnter"}, DomKeyAction::key, 13, 28},
        {{"Backspace", "Backspace"}, DomKeyAction::key, 8, 14},
        {{"Escape", "Escape"}, DomKeyAction::key, 27, 1},
        {{"ArrowUp", "ArrowUp"}, DomKeyAction::key, 0, 72},
        {{"7", "Digit7"}, DomKeyAction::key, '7', 0},
        {{"й", "KeyQ"}, DomKeyAction::key, 0xA9, 0},   // a Russian layout
        {{"Ё", "Backquote"}, DomKeyAction::key, 0xF0, 0},
        {{"р", "KeyH"}, DomKeyAction::key, 0xE0, 0},   // Cyrillic er, not the Latin p
        {{"@", "KeyQ", true, true}, DomKeyAction::key, '@', 0},     // AltGr, which Windows reports as Ctrl and Alt
        {{"c", "KeyC", true}, DomKeyAction::ctrlBreak, 0, 0},
        {{"с", "KeyC", true}, DomKeyAction::ctrlBreak, 0, 0},      // Ctrl and the C key, Russian layout
        {{"w", "KeyW", true}, DomKeyAction::swallowed, 0, 0},      // the tab stays open
        {{"♪", ""}, DomKeyAction::swallowed, 0, 0},                // a glyph of a control code is not that key
        {{"€", "KeyE"}, DomKeyAction::swallowed, 0, 0},            // code page 866 has no euro
        {{"F5", "F5", true}, DomKeyAction::browser, 0, 0},
        {{"F12", "F12"}, DomKeyAction::browser, 0, 0},
        {{"Shift", "ShiftLeft"}, DomKeyAction::browser, 0, 0},
        {{"Dead", "BracketLeft"}, DomKeyAction::browser, 0, 0},
        {{"d", "KeyD", false, true}, DomKeyAction::browser, 0, 0},  // Alt's menu keys
        {{"r", "KeyR", false, false, true}, DomKeyAction::browser, 0, 0},
    };
    for (const Case& c : cases) {
        DomKey key = domKey(c.event);
        EXPECT_EQ(key.action, c.action) << c.event.key;
        if (c.action != DomKeyAction::key) continue;
        EXPECT_EQ(key.character, c.character) << c.event.key;
        EXPECT_EQ(key.scanCode, c.scanCode) << c.event.key;
    }
}

}  // namespace
