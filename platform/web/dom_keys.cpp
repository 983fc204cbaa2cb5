#include "platform/web/dom_keys.h"

#include "platform/cp866.h"

namespace {

struct NamedKey {
    std::string_view name;
    std::uint8_t character;
    std::uint8_t scanCode;
};

// The keys the browser names, as the PC's keyboard reports them: a character with its scan code,
// or 0 and the scan code of an extended key.
constexpr NamedKey namedKeys[] = {
    {"Enter", 13, 28},    {"Backspace", 8, 14}, {"Escape", 27, 1},    {"Tab", 9, 15},
    {"F1", 0, 59},        {"F2", 0, 60},        {"F3", 0, 61},        {"F4", 0, 62},
    {"F5", 0, 63},        {"F6", 0, 64},        {"F7", 0, 65},        {"F8", 0, 66},
    {"F9", 0, 67},        {"F10", 0, 68},       {"ArrowUp", 0, 72},   {"ArrowDown", 0, 80},
    {"ArrowLeft", 0, 75}, {"ArrowRight", 0, 77}, {"Home", 0, 71},     {"End", 0, 79},
    {"PageUp", 0, 73},    {"PageDown", 0, 81},  {"Insert", 0, 82},    {"Delete", 0, 83},
};

// The glyphs code page 866 shows for the codes the game and the console act on (bell, Backspace,
// Tab, line feed, Enter, Ctrl-Z, Esc): typed as characters they are dropped like a character the
// PC lacks, so that a "♪" never presses Enter nor a "←" Esc.
bool isControlGlyph(int code) {
    return code == 7 || code == 8 || code == 9 || code == 10 || code == 13 || code == 26 || code == 27;
}

// The key value of a printable key is its one character; every other value is a name.
bool singleCharacter(std::string_view key, char32_t& character) {
    if (key.empty()) return false;
    std::size_t pos = 0;
    character = decodeUtf8(key, pos);
    return pos == key.size() && character != U'\uFFFD';
}

DomKey typed(char32_t character) {
    int code = unicodeToCp866(character);
    if (code < 0 || isControlGlyph(code)) return {DomKeyAction::swallowed};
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
