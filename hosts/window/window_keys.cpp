// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_keys.h"

#include "platform/utf8.h"

namespace {

// Splits SDL's keyboard input in two: presses that stand for a key or a window command, and text
// that becomes typed characters. decodeKeyPress tries the window's commands first, then the key
// code, and the physical place only with Ctrl or the left Alt held. A press that none of these
// claims comes back empty, and its character is left to typedKeys. The tables are constant, so
// nothing is remembered between calls.
struct KeyName {
    SDL_Keycode key;
    PcKey pcKey;
};

constexpr KeyName keysOfTheirOwn[] = {
    {SDLK_RETURN, PcKey::enter},      {SDLK_KP_ENTER, PcKey::enter}, {SDLK_BACKSPACE, PcKey::backspace},
    {SDLK_ESCAPE, PcKey::escape},     {SDLK_TAB, PcKey::tabKey},     {SDLK_UP, PcKey::up},
    {SDLK_DOWN, PcKey::down},         {SDLK_LEFT, PcKey::left},      {SDLK_RIGHT, PcKey::right},
    {SDLK_HOME, PcKey::home},         {SDLK_END, PcKey::end},        {SDLK_PAGEUP, PcKey::pageUp},
    {SDLK_PAGEDOWN, PcKey::pageDown}, {SDLK_INSERT, PcKey::insert},  {SDLK_DELETE, PcKey::del},
    {SDLK_PAUSE, PcKey::pause},       {SDLK_F12, PcKey::f12},  // F11 is the window's: full screen
};

struct KeyPlace {
    SDL_Scancode place;
    PcKey pcKey;
};

constexpr KeyPlace keyPlaces[] = {
    {SDL_SCANCODE_MINUS, PcKey::minus},
    {SDL_SCANCODE_EQUALS, PcKey::equals},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::bracketLeft},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::bracketRight},
    {SDL_SCANCODE_BACKSLASH, PcKey::backslash},
    {SDL_SCANCODE_PAUSE, PcKey::pause},  // Ctrl+Pause is Break whatever key code the system gives it
};

PcKey keyOfItsOwn(SDL_Keycode key) {
    // SDL numbers F1 to F10 in a row, so F5 gives 4 + 1 = 5.
    if (key >= SDLK_F1 && key <= SDLK_F10) return functionKey(key - SDLK_F1 + 1);
    for (const KeyName& named : keysOfTheirOwn) {
        if (named.key == key) return named.pcKey;
    }
    return PcKey::none;
}

// The key at a place: a letter, digit or punctuation key of the main block, or Pause.
PcKey keyAt(SDL_Scancode place) {
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) return letterKey(place - SDL_SCANCODE_A);
    // SDL's places run from 1 to 9 and then 0, so the 0 key is at offset 9.
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_0) return pcKeyAfter(PcKey::digit1, place - SDL_SCANCODE_1);
    for (const KeyPlace& known : keyPlaces) {
        if (known.place == place) return known.pcKey;
    }
    return PcKey::none;
}

}  // namespace

WindowKey decodeKeyPress(const SDL_Keysym& key) {
    bool alt = (key.mod & KMOD_LALT) != 0;  // the right Alt is AltGr on many layouts: it types
    bool ctrl = (key.mod & KMOD_CTRL) != 0;
    bool shift = (key.mod & KMOD_SHIFT) != 0;
    // Tested before the tables, where Enter would be found as a plain key even with Alt held.
    if (key.sym == SDLK_F11 || (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)))
        return {WindowKey::Kind::toggleFullScreen, {}};
    if (key.sym == SDLK_F5 && ctrl && !alt && !shift) return {WindowKey::Kind::savePicture, {}};
    PcKey own = keyOfItsOwn(key.sym);
    // Taking a plain letter by its place would ignore the layout and make takeText drop the
    // character that follows.
    if (own == PcKey::none && (alt || ctrl)) own = keyAt(key.scancode);
    if (own == PcKey::none) return {};
    KeyEvent event{own, 0, shift, ctrl, alt};
    if (pcKeyCodes(event).kind == PcKeyCodes::Kind::none) return {};
    return {WindowKey::Kind::key, event};
}

std::vector<KeyEvent> typedKeys(std::string_view utf8) {
    std::vector<KeyEvent> keys;
    // The loop has no step of its own: decodeUtf8 moves pos past each character.
    for (std::size_t pos = 0; pos < utf8.size();) keys.push_back(typedKey(decodeUtf8(utf8, pos)));
    return keys;
}
