// The bytes a terminal sends, turned into the keys of a PC keyboard: a character with its scan
// code, or character 0 and the scan code for the function and cursor keys and for Alt with a
// letter or digit (Esc arriving together with the key). Ctrl-C is Ctrl-Break and Ctrl-Z asks to
// suspend, as in raw mode they arrive as plain bytes. UTF-8 is decoded; a byte that is no part
// of a valid character is dropped alone. An escape sequence is taken whole (CSI up to its final
// byte, SS3 and its letter, OSC, DCS and the other strings up to BEL or ST, a mouse report with
// its three bytes) and is a key only when it is a known one; any other is swallowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct TerminalKey {
    enum class Kind { none, key, ctrlBreak, suspend };
    Kind kind = Kind::none;  // none: the bytes are swallowed, or not complete yet
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;
    std::size_t length = 0;  // the bytes it took; 0 while they begin a key that is not complete
};

// The key at the start of bytes (not empty). Settled: nothing more follows soon, so what is not
// complete is decided now: a lone Esc is Esc, Esc and a letter an Alt key, the rest is dropped.
TerminalKey decodeKey(std::string_view bytes, bool settled);
