// SPDX-License-Identifier: GPL-2.0-or-later
// The bytes a terminal sends, turned into the key events of the key contract (platform/pc_keys.h):
// a typed character, a control byte as Ctrl with its key (Ctrl-C is Ctrl-Break there), the
// function, cursor and keypad keys by name with the modifiers xterm reports (CSI 1;2P is
// Shift+F1), Alt with a key when Esc arrives together with it. Ctrl-Z asks to suspend, as in
// raw mode it arrives as a plain byte. UTF-8 is decoded; a byte that is no part
// of a valid character is dropped alone. An escape sequence is taken whole (CSI up to its final
// byte, SS3 and its letter, OSC, DCS and the other strings up to BEL or ST, a mouse report with
// its three bytes) and is a key only when it is a known one; any other is swallowed.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/pc_keys.h"

struct TerminalKey {
    enum class Kind { none, key, suspend };
    Kind kind = Kind::none;  // none: the bytes are swallowed, or not complete yet
    KeyEvent key;            // of Kind::key
    std::size_t length = 0;  // the bytes it took; 0 while they begin a key that is not complete
};

// The key at the start of bytes (not empty). Settled: nothing more follows soon, so what is not
// complete is decided now: a lone Esc is Esc, Esc and a letter an Alt key, the rest is dropped.
TerminalKey decodeKey(std::string_view bytes, bool settled);
