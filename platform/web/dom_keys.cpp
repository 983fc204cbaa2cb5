#include "platform/web/dom_keys.h"

#include "platform/keyboard.h"
#include "platform/utf8.h"

namespace {

struct NamedKey {
    std::string_view name;
    std::uint8_t character;
    std::uint8_t scanCode;
};

// The keys the browser names, as the PC's keyboard reports them: a character with its scan code,
// or 0 and the scan code of an extended key.
constexpr NamedKey namedKeys[] = {
    {"Enter", keyEnter, scanEnter},
    {"Backspace", keyBackspace, scanBackspace},
    {"Escape", keyEscape, scanEscape},
    {"Tab", keyTab, scanTab},
    {"F1", 0, functionKeyScanCode(1)},
    {"F2", 0, functionKeyScanCode(2)},
    {"F3", 0, functionKeyScanCode(3)},
    {"F4", 0, functionKeyScanCode(4)},
    {"F5", 0, functionKeyScanCode(5)},
    {"F6", 0, functionKeyScanCode(6)},
    {"F7", 0, functionKeyScanCode(7)},
    {"F8", 0, functionKeyScanCode(8)},
    {"F9", 0, functionKeyScanCode(9)},
    {"F10", 0, functionKeyScanCode(10)},
    {"ArrowUp", 0, scanUp},
    {"ArrowDown", 0, scanDown},
    {"ArrowLeft", 0, scanLeft},
    {"ArrowRight", 0, scanRight},
    {"Home", 0, scanHome},
    {"End", 0, scanEnd},
    {"PageUp", 0, scanPageUp},
    {"PageDown", 0, scanPageDown},
    {"Insert", 0, scanInsert},
    {"Delete", 0, scanDelete},
};

// The key value of a printable key is its one character; every other value is a name.
bool singleCharacter(std::string_view key, char32_t& character) {
    if (key.empty()) return false;
    std::size_t pos = 0;
    character = decodeUtf8(key, pos);
    return pos == key.size() && character != U'\uFFFD';
}

// A typed character as the rule of every host's key mapping gives it; one it drops is swallowed.
DomKey typed(char32_t character) {
    int code = typedCharacterCode(character);
    if (code < 0) return {DomKeyAction::swallowed};
    return {DomKeyAction::key, static_cast<std::uint8_t>(code), 0};
}

}  // namespace

DomKey domKey(const DomKeyEvent& event) {
    // Ctrl with the C key wherever the layout puts its letter (a Russian layout types "с" there).
    if (event.control && !event.alt && !event.meta) {
        if (event.code == "KeyC") return {DomKeyAction::ctrlBreak};
        if (event.code == "KeyW") return {DomKeyAction::swallowed};
        return {};
    }
    if (event.meta) return {};
    for (const NamedKey& named : namedKeys) {
        if (named.name == event.key && !event.alt) return {DomKeyAction::key, named.character, named.scanCode};
    }
    // Alt alone is the browser's (its menus); Ctrl and Alt together are AltGr on some systems.
    if (event.alt && !event.control) return {};
    char32_t character = 0;
    if (!singleCharacter(event.key, character)) return {};
    return typed(character);
}
