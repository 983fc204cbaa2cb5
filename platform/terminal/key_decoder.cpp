#include "platform/terminal/key_decoder.h"

#include <curses.h>

#include "platform/cp866.h"

namespace {

TerminalKey plain(std::uint8_t character, std::uint8_t scanCode = 0) {
    return {TerminalKey::Kind::key, character, scanCode};
}

TerminalKey extended(std::uint8_t scanCode) { return {TerminalKey::Kind::key, 0, scanCode}; }

struct KeyCodeScan {
    int keyCode;
    std::uint8_t scanCode;
};

// Cursor and editing keys, with the keypad's corner keys as the keys they share a cap with.
constexpr KeyCodeScan cursorKeys[] = {
    {KEY_UP, 72},   {KEY_DOWN, 80},  {KEY_LEFT, 75}, {KEY_RIGHT, 77}, {KEY_HOME, 71},
    {KEY_END, 79},  {KEY_PPAGE, 73}, {KEY_NPAGE, 81}, {KEY_IC, 82},   {KEY_DC, 83},
    {KEY_A1, 71},   {KEY_A3, 73},    {KEY_B2, 76},   {KEY_C1, 79},    {KEY_C3, 81},
    {KEY_BTAB, 15},
};

TerminalKey decodeKeyCode(int code) {
    if (code == KEY_ENTER) return plain(13, 28);
    if (code == KEY_BACKSPACE) return plain(8, 14);
    if (code == KEY_RESIZE) return {TerminalKey::Kind::resize};
    if (code >= KEY_F(1) && code <= KEY_F(10)) return extended(static_cast<std::uint8_t>(59 + code - KEY_F(1)));
    if (code == KEY_F(11)) return extended(133);
    if (code == KEY_F(12)) return extended(134);
    for (const KeyCodeScan& key : cursorKeys) {
        if (key.keyCode == code) return extended(key.scanCode);
    }
    return {};
}

// The glyphs that code page 866 shows for the codes the game and the console act on (bell,
// Backspace, Tab, line feed, Enter, Ctrl-Z, Esc): typed or pasted as characters, they are dropped
// like a character the PC lacks, so that a "♪" never presses Enter nor a "←" Esc.
bool isControlGlyph(int code) {
    return code == 7 || code == 8 || code == 9 || code == 10 || code == 13 || code == 26 || code == 27;
}

TerminalKey decodeCharacter(std::uint32_t character) {
    switch (character) {
    case 0:
        return extended(3);  // Ctrl-@, as the PC reports Ctrl-2
    case 3:
        return {TerminalKey::Kind::ctrlBreak};
    case 26:
        return {TerminalKey::Kind::suspend};
    case 8:
    case 127:
        return plain(8, 14);
    case 9:
        return plain(9, 15);
    case 13:
        return plain(13, 28);
    case 27:
        return plain(27, 1);
    default:
        break;
    }
    if (character < 32) return plain(static_cast<std::uint8_t>(character));
    int code = unicodeToCp866(static_cast<char32_t>(character));
    if (code < 0 || isControlGlyph(code)) return {};
    return plain(static_cast<std::uint8_t>(code));
}

}  // namespace

TerminalKey decodeKey(int status, std::uint32_t value) {
    if (status == KEY_CODE_YES) return decodeKeyCode(static_cast<int>(value));
    if (status == OK) return decodeCharacter(value);
    return {};
}
