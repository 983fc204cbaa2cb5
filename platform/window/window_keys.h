// SDL's key events turned into the keys of a PC keyboard. A key press gives a key of its own for
// the keys that type no character (function, cursor and editing keys, Enter, Backspace, Esc, Tab),
// for Ctrl with a letter (its control code) and Alt with a letter, digit or function key (0 and
// the key's scan code, by its place on the keyboard, whatever the layout); Ctrl-C and Ctrl-Break
// are Ctrl-Break, Alt+Enter and F11 switch full screen. Every other character arrives through
// SDL's text input, in the keyboard layout's own characters.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <string>
#include <string_view>

struct WindowKey {
    enum class Kind { none, key, ctrlBreak, toggleFullScreen };
    Kind kind = Kind::none;
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;
};

// none: the press types a character through the text input, or is no key of a PC.
WindowKey decodeKeyPress(const SDL_Keysym& key);

// The codes of the characters typed, as typedCharacterCode gives them (platform/keyboard.h):
// those the code page lacks and the glyphs of the controls something acts on left out.
std::string typedCodes(std::string_view utf8);
