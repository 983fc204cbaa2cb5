// SPDX-License-Identifier: GPL-2.0-or-later
// The keys of a web page's keyboard events as key events of the key contract (platform/pc_keys.h):
// the event's key value (its character, or a name such as "F1" or "Enter"), its physical key code
// and the modifiers held. The browser keeps the keys listed in dom_keys.cpp.
#pragma once

#include <string_view>

#include "platform/pc_keys.h"

struct DomKeyEvent {
    std::string_view key;   // KeyboardEvent.key
    std::string_view code;  // KeyboardEvent.code, the key's place whatever the layout
    bool control = false;
    bool alt = false;
    bool meta = false;
    bool shift = false;
};

enum class DomKeyAction {
    browser,    // not the game's: the browser keeps its meaning
    swallowed,  // not the game's, but the browser's meaning is kept from firing (Ctrl-W)
    key,        // the key event below, which gives the PC a key or Ctrl-Break
};

struct DomKey {
    DomKeyAction action = DomKeyAction::browser;
    KeyEvent key;
};

DomKey domKey(const DomKeyEvent& event);

// A key the page's own controls press (an on-screen key): a PC key's name as pcKeyNamed takes it
// ("F1", "Enter", "A" ...), else a single character typed; none for anything else.
KeyEvent pageKey(std::string_view name, bool shift, bool ctrl, bool alt);
// A character the page's text field took in (typed, composed or pasted): always that character,
// its case kept, never a key of that name; none for anything but one character.
KeyEvent typedCharacter(std::string_view utf8);
