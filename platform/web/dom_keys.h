// The keys of a web page's keyboard events as the PC's keyboard gives them to the game: the
// event's key value (its character, or a name such as "F1" or "Enter"), its physical key code
// and the modifiers held.
#pragma once

#include <cstdint>
#include <string_view>

struct DomKeyEvent {
    std::string_view key;   // KeyboardEvent.key
    std::string_view code;  // KeyboardEvent.code, the key's place whatever the layout
    bool control = false;
    bool alt = false;
    bool meta = false;
};

enum class DomKeyAction {
    browser,     // not the game's: the browser keeps its meaning
    swallowed,   // not the game's, but the browser's meaning is kept from firing (Ctrl-W)
    key,         // the PC key below
    ctrlBreak,   // Ctrl-C
};

struct DomKey {
    DomKeyAction action = DomKeyAction::browser;
    std::uint8_t character = 0;  // 0 for an extended key, whose scan code follows
    std::uint8_t scanCode = 0;
};

DomKey domKey(const DomKeyEvent& event);
