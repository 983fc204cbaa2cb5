// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/web/dom_keys.h"

#include <span>

#include "platform/utf8.h"

namespace {

// The keys the browser keeps whatever the game would make of them, alone or with any of the
// modifiers named. Besides these: Ctrl with a key of the main block (but C, Ctrl-Break, and W,
// kept from closing the tab) is the browser's shortcut (reload, new tab, find, paste, zoom ...),
// and so is anything with the Meta key. Alt with a letter or digit is the game's, but where a
// browser acts on it before the page (its menus, on some systems) the browser has it.
constexpr unsigned always = 0, withShift = 1, withCtrl = 2, withAlt = 4;

struct KeptKey {
    std::string_view key;
    unsigned when;
};

constexpr KeptKey keptByTheBrowser[] = {
    {"F11", always},               // full screen
    {"F12", always},               // the developer tools
    {"F5", withCtrl | withShift},  // reload past the cache; F5 alone is the game's, no reload by accident
    {"F4", withCtrl | withAlt},    // close the tab, the window
    {"PageUp", withCtrl},          // the previous tab
    {"PageDown", withCtrl},        // the next tab
};

bool keptByBrowser(const DomKeyEvent& event) {
    unsigned held = (event.shift ? withShift : 0) | (event.control ? withCtrl : 0) | (event.alt ? withAlt : 0);
    for (const KeptKey& kept : keptByTheBrowser) {
        if (kept.key == event.key && (kept.when == always || (kept.when & held) != 0)) return true;
    }
    return false;
}

struct NamedKey {
    std::string_view name;
    PcKey key;
};

// The keys the browser names that type no character.
constexpr NamedKey namedKeys[] = {
    // clang-format off
    {"Enter", PcKey::enter},     {"Backspace", PcKey::backspace}, {"Escape", PcKey::escape},
    {"Tab", PcKey::tabKey},         {"F1", PcKey::f1},               {"F2", PcKey::f2},
    {"F3", PcKey::f3},           {"F4", PcKey::f4},               {"F5", PcKey::f5},
    {"F6", PcKey::f6},           {"F7", PcKey::f7},               {"F8", PcKey::f8},
    {"F9", PcKey::f9},           {"F10", PcKey::f10},             {"F11", PcKey::f11},
    {"F12", PcKey::f12},         {"ArrowUp", PcKey::up},          {"ArrowDown", PcKey::down},
    {"ArrowLeft", PcKey::left},  {"ArrowRight", PcKey::right},    {"Home", PcKey::home},
    {"End", PcKey::end},         {"PageUp", PcKey::pageUp},       {"PageDown", PcKey::pageDown},
    {"Insert", PcKey::insert},   {"Delete", PcKey::del},
    // clang-format on
};

// The places of the main block's keys that type a character, and Pause (Ctrl+Pause is "Cancel").
constexpr NamedKey keyPlaces[] = {
    // clang-format off
    {"Minus", PcKey::minus},  {"Equal", PcKey::equals},        {"BracketLeft", PcKey::bracketLeft},
    {"BracketRight", PcKey::bracketRight}, {"Backslash", PcKey::backslash}, {"Pause", PcKey::pause},
    // clang-format on
};

PcKey lookUp(std::span<const NamedKey> keys, std::string_view name) {
    for (const NamedKey& named : keys) {
        if (named.name == name) return named.key;
    }
    return PcKey::none;
}

PcKey keyAt(std::string_view code) {
    // clang-format off
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') return letterKey(code[3] - 'A');
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') return pcKeyNamed(code.substr(5));
    // clang-format on
    return lookUp(keyPlaces, code);
}

// The key value of a printable key is its one character; every other value is a name.
bool singleCharacter(std::string_view key, char32_t& character) {
    if (key.empty()) return false;
    std::size_t pos = 0;
    character = decodeUtf8(key, pos);
    return pos == key.size() && character != U'\uFFFD';
}

// The event's key, the game's when the PC gave something for it; else the browser's.
DomKey gameKeyOr(DomKeyAction otherwise, KeyEvent key) {
    if (key.key == PcKey::none && key.character == 0) return {otherwise, {}};
    if (pcKeyCodes(key).kind == PcKeyCodes::Kind::none) return {otherwise, {}};
    return {DomKeyAction::key, key};
}

}  // namespace

DomKey domKey(const DomKeyEvent& event) {
    if (event.meta || keptByBrowser(event)) return {};
    bool altGr = event.control && event.alt;  // as Windows reports AltGr: the character it types counts
    PcKey named = lookUp(namedKeys, event.key);
    if (named == PcKey::none && event.code == "Pause") named = PcKey::pause;
    if (named != PcKey::none && !altGr)
        return gameKeyOr(DomKeyAction::browser, {named, 0, event.shift, event.control, event.alt});
    // Ctrl with the C key wherever the layout puts its letter (a Russian layout types "с" there).
    if (event.control && !event.alt) {
        if (event.code == "KeyC") return gameKeyOr(DomKeyAction::browser, {PcKey::c, 0, event.shift, true, false});
        return {event.code == "KeyW" ? DomKeyAction::swallowed : DomKeyAction::browser, {}};
    }
    if (event.alt && !event.control)
        return gameKeyOr(DomKeyAction::browser, {keyAt(event.code), 0, event.shift, false, true});
    char32_t character = 0;
    if (!singleCharacter(event.key, character)) return {};
    return gameKeyOr(DomKeyAction::swallowed, typedKey(character));  // a character the PC lacks is dropped
}

KeyEvent pageKey(std::string_view name, bool shift, bool ctrl, bool alt) {
    PcKey named = pcKeyNamed(name);
    char32_t character = 0;
    if (named == PcKey::none && singleCharacter(name, character)) return {PcKey::none, character, shift, ctrl, alt};
    return {named, 0, shift, ctrl, alt};
}

KeyEvent typedCharacter(std::string_view utf8) {
    char32_t character = 0;
    return singleCharacter(utf8, character) ? typedKey(character) : KeyEvent{};
}
