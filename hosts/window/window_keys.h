// SPDX-License-Identifier: GPL-2.0-or-later
// SDL's key events turned into the key events of the key contract (platform/pc_keys.h). A key
// press gives a key of its own for the keys that type no character (function, cursor and editing
// keys, Enter, Backspace, Esc, Tab, Pause) and, by its place on the keyboard whatever the layout,
// for Ctrl or the left Alt with a letter, digit or punctuation key; Alt+Enter and F11 switch full
// screen, and Ctrl+F5 saves a picture of the screen. Every other character arrives through SDL's text input, in the keyboard layout's own
// characters.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <string_view>
#include <vector>

#include "platform/pc_keys.h"

struct WindowKey {
    enum class Kind { none, key, toggleFullScreen, savePicture };
    Kind kind = Kind::none;
    KeyEvent key;  // of Kind::key
};

// none: the press types a character through the text input, or is no key of a PC.
WindowKey decodeKeyPress(const SDL_Keysym& key);

// The characters of a text input, each a typed key.
std::vector<KeyEvent> typedKeys(std::string_view utf8);
