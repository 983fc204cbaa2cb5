// get_wch results against the PC keys they must become.
#include "platform/terminal/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace {

using Kind = TerminalKey::Kind;

struct KeyCase {
    const char* name;
    int status;
    std::uint32_t value;
    Kind kind;
    std::uint8_t character;
    std::uint8_t scanCode;
};

const KeyCase keyCases[] = {
    {"Latin letter", OK, 'a', Kind::key, 'a', 0},
    {"digit", OK, '7', Kind::key, '7', 0},
    {"space", OK, ' ', Kind::key, 32, 0},
    {"Latin p stays Latin", OK, 'p', Kind::key, 0x70, 0},
    {"Cyrillic capital Zhe", OK, U'Ж', Kind::key, 134, 0},
    {"Cyrillic small er", OK, U'р', Kind::key, 224, 0},
    {"Cyrillic small yo", OK, U'ё', Kind::key, 241, 0},
    {"box glyph typed", OK, U'╬', Kind::key, 206, 0},
    {"face glyph typed", OK, U'☺', Kind::key, 1, 0},
    {"heart glyph typed", OK, U'♥', Kind::key, 3, 0},
    {"double note glyph typed", OK, U'♫', Kind::key, 14, 0},
    {"up arrow glyph typed", OK, U'↑', Kind::key, 24, 0},
    // The glyphs of the codes the game and the console act on are dropped, not taken as keys.
    {"bullet glyph is no bell", OK, U'•', Kind::none, 0, 0},
    {"inverse bullet glyph is no Backspace", OK, U'◘', Kind::none, 0, 0},
    {"circle glyph is no Tab", OK, U'○', Kind::none, 0, 0},
    {"inverse circle glyph is no line feed", OK, U'◙', Kind::none, 0, 0},
    {"note glyph is no Enter", OK, U'♪', Kind::none, 0, 0},
    {"right arrow glyph is no Ctrl-Z", OK, U'→', Kind::none, 0, 0},
    {"left arrow glyph is no Esc", OK, U'←', Kind::none, 0, 0},
    {"no cp866 code: euro sign", OK, U'€', Kind::none, 0, 0},
    {"no cp866 code: C1 control", OK, 0x9B, Kind::none, 0, 0},
    {"Enter as carriage return", OK, '\r', Kind::key, 13, 28},
    {"keypad Enter", KEY_CODE_YES, KEY_ENTER, Kind::key, 13, 28},
    {"Ctrl-J stays a line feed", OK, '\n', Kind::key, 10, 0},
    {"Backspace as DEL", OK, 127, Kind::key, 8, 14},
    {"Backspace as BS", OK, 8, Kind::key, 8, 14},
    {"Backspace key code", KEY_CODE_YES, KEY_BACKSPACE, Kind::key, 8, 14},
    {"Esc", OK, 27, Kind::key, 27, 1},
    {"Tab", OK, 9, Kind::key, 9, 15},
    {"Ctrl-A", OK, 1, Kind::key, 1, 0},
    {"Ctrl-@", OK, 0, Kind::key, 0, 3},
    {"Ctrl-C is Ctrl-Break", OK, 3, Kind::ctrlBreak, 0, 0},
    {"Ctrl-Z suspends", OK, 26, Kind::suspend, 0, 0},
    {"F1", KEY_CODE_YES, KEY_F(1), Kind::key, 0, 59},
    {"F4", KEY_CODE_YES, KEY_F(4), Kind::key, 0, 62},
    {"F10", KEY_CODE_YES, KEY_F(10), Kind::key, 0, 68},
    {"F11", KEY_CODE_YES, KEY_F(11), Kind::key, 0, 133},
    {"F12", KEY_CODE_YES, KEY_F(12), Kind::key, 0, 134},
    {"shifted F1 has no PC key here", KEY_CODE_YES, KEY_F(13), Kind::none, 0, 0},
    {"Up", KEY_CODE_YES, KEY_UP, Kind::key, 0, 72},
    {"Down", KEY_CODE_YES, KEY_DOWN, Kind::key, 0, 80},
    {"Left", KEY_CODE_YES, KEY_LEFT, Kind::key, 0, 75},
    {"Right", KEY_CODE_YES, KEY_RIGHT, Kind::key, 0, 77},
    {"Home", KEY_CODE_YES, KEY_HOME, Kind::key, 0, 71},
    {"End", KEY_CODE_YES, KEY_END, Kind::key, 0, 79},
    {"PgUp", KEY_CODE_YES, KEY_PPAGE, Kind::key, 0, 73},
    {"PgDn", KEY_CODE_YES, KEY_NPAGE, Kind::key, 0, 81},
    {"Ins", KEY_CODE_YES, KEY_IC, Kind::key, 0, 82},
    {"Del", KEY_CODE_YES, KEY_DC, Kind::key, 0, 83},
    {"keypad centre", KEY_CODE_YES, KEY_B2, Kind::key, 0, 76},
    {"Shift-Tab", KEY_CODE_YES, KEY_BTAB, Kind::key, 0, 15},
    {"resize", KEY_CODE_YES, KEY_RESIZE, Kind::resize, 0, 0},
    {"mouse has no key", KEY_CODE_YES, KEY_MOUSE, Kind::none, 0, 0},
    {"nothing read", ERR, 0, Kind::none, 0, 0},
};

TEST(TerminalKeyDecoder, TurnsTerminalKeysIntoPcKeys) {
    for (const KeyCase& keyCase : keyCases) {
        SCOPED_TRACE(keyCase.name);
        TerminalKey key = decodeKey(keyCase.status, keyCase.value);
        EXPECT_EQ(key.kind, keyCase.kind);
        if (keyCase.kind != Kind::key) continue;
        EXPECT_EQ(key.character, keyCase.character);
        EXPECT_EQ(key.scanCode, keyCase.scanCode);
    }
}

}  // namespace
