// What ncursesw's get_wch reports, turned into the keys of a PC keyboard: a character with its
// scan code, or character 0 and the scan code for the function and cursor keys. Ctrl-C is
// Ctrl-Break and Ctrl-Z asks to suspend, as in raw mode they arrive as plain bytes.
#pragma once

#include <cstdint>

struct TerminalKey {
    enum class Kind { none, key, ctrlBreak, suspend, resize };
    Kind kind = Kind::none;
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;
};

// status is get_wch's result: OK for a character, KEY_CODE_YES for a key code.
TerminalKey decodeKey(int status, std::uint32_t value);
