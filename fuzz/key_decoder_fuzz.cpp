// The terminal host's key decoding over anything get_wch may report, and the keys it gives on
// their way through the keyboard buffer to the game. The decoder is pure; only ncursesw's results
// make keys, Ctrl-Break and suspend come only from characters, a resize only from a key code;
// every character the PC has arrives as the code that shows it and nothing printable is invented,
// but for the glyphs of the codes the game acts on (7, 8, 9, 10, 13, 26, 27), which are dropped;
// no control character is lost; an extended key always carries a scan code. The game reads the
// keys the buffer took, in order, each extended key as 0 and then its scan code; a full buffer
// drops whole keys.
//
// Input: records of a selector byte (OK, KEY_CODE_YES, or a raw status read from the next four
// bytes) and a four-byte value; a record whose selector has its top bit set reads keys first.
#include <curses.h>

#include <deque>

#include "fuzz_support.h"
#include "platform/cp866.h"
#include "platform/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/terminal/key_decoder.h"

namespace {

using Kind = TerminalKey::Kind;

struct Key {
    std::uint8_t character, scanCode;
};

bool sameKey(const TerminalKey& a, const TerminalKey& b) {
    return a.kind == b.kind && a.character == b.character && a.scanCode == b.scanCode;
}

// The codes whose glyphs a player may type without pressing the key the code stands for.
bool actedOnCode(int code) {
    return code == 7 || code == 8 || code == 9 || code == 10 || code == 13 || code == 26 || code == 27;
}

// The code page 866 code other than 0 that shows as this Unicode character, or -1.
int shownCode(std::uint32_t value) {
    for (int code = 1; code < 256; ++code) {
        if (cp866Unicode[code] == value) return code;
    }
    return -1;
}

void checkDecoded(int status, std::uint32_t value, const TerminalKey& key) {
    require(sameKey(key, decodeKey(status, value)), "decoding is pure");
    if (status != OK && status != KEY_CODE_YES) require(key.kind == Kind::none, "only OK and KEY_CODE_YES give keys");
    if (key.kind != Kind::key) require(key.character == 0 && key.scanCode == 0, "a non-key carries no codes");
    if (key.kind == Kind::ctrlBreak || key.kind == Kind::suspend) require(status == OK, "Ctrl-C and Ctrl-Z are characters");
    if (key.kind == Kind::resize) require(status == KEY_CODE_YES, "a resize is a key code");
    if (key.kind == Kind::key && key.character == 0) require(key.scanCode != 0, "an extended key has a scan code");
    if (status == KEY_CODE_YES && key.kind == Kind::key) {
        require(key.character == 0 || key.character == 8 || key.character == 13,
                "a key code gives an extended key, Backspace or Enter");
    }
    if (status != OK) return;
    bool control = value < 32 || value == 127;
    if (control) {
        require(key.kind != Kind::none, "no control character is dropped");
    } else if (key.kind == Kind::key) {
        require(cp866Unicode[key.character] == value, "a typed character arrives as the code that shows it");
        require(!actedOnCode(key.character), "a typed glyph presses no Enter, Esc or other control");
    } else {
        int code = shownCode(value);
        require(code < 0 || actedOnCode(code), "a character the PC has is dropped only when it is a control's glyph");
    }
}

// What the game reads must be the accepted keys, in order.
void readKeys(std::deque<Key>& accepted, std::uint8_t count) {
    for (; count > 0 && keyboardHasKey(); --count) {
        require(!accepted.empty(), "the keyboard gives no key it did not take");
        Key expected = accepted.front();
        accepted.pop_front();
        std::uint8_t character = readKey();
        require(character == expected.character, "keys arrive in order");
        if (character == 0) {
            require(keyPressed(), "an extended key's second half waits");
            require(readKey() == expected.scanCode, "an extended key's second half is its scan code");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resetAll();
    FuzzInput input{data, size};
    std::deque<Key> accepted;
    while (!input.empty()) {
        std::uint8_t selector = input.next();
        if (selector & 0x80) readKeys(accepted, selector & 0x3F);
        int status = selector % 3 == 0 ? OK : selector % 3 == 1 ? KEY_CODE_YES : static_cast<int>(input.next32());
        std::uint32_t value = input.next32();
        TerminalKey key = decodeKey(status, value);
        checkDecoded(status, value, key);
        if (key.kind != Kind::key) continue;
        bool full = accepted.size() == keyboardBufferSize;
        require(keyboardPush(key.character, key.scanCode) == !full, "the buffer takes a key while it has room");
        if (!full) accepted.push_back({key.character, key.scanCode});
    }
    readKeys(accepted, 255);
    require(accepted.empty() && !keyboardHasKey(), "every key taken is read");
    return 0;
}
