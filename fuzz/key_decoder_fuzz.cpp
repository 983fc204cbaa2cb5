// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal host's key decoding over any bytes a terminal may send, and the keys it gives on
// their way through the keyboard buffer to the game. The decoder is pure and always makes
// progress once the input is settled; only what is still incomplete waits, so bytes split over
// reads anywhere give the same keys as in one read; an extended key always carries a scan code; Enter, Backspace, Tab and Esc carry their own; no typed glyph
// becomes a code the game acts on. The game reads the keys the buffer took, in order, each
// extended key as 0 and then its scan code; a full buffer drops whole keys.
//
// Input: the bytes, read as a terminal sends them; byte values of the first byte pick where
// the reads are split.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "hosts/headless/headless_host.h"
#include "platform/keyboard.h"
#include "hosts/terminal/key_decoder.h"

namespace {

using Kind = TerminalKey::Kind;

// What a decoded key gives: a PC key, Ctrl-Break, a suspend, or nothing.
enum class Gives { none, key, ctrlBreak, suspend };

struct Key {
    Gives gives;
    std::uint8_t character, scanCode;
    bool operator==(const Key&) const = default;
};

bool sameEvent(const KeyEvent& one, const KeyEvent& other) {
    return one.key == other.key && one.character == other.character && one.shift == other.shift &&
           one.ctrl == other.ctrl && one.alt == other.alt;
}

// The key the decoded one gives the PC: its codes through the key contract, or no key.
Key pcKeyOf(const TerminalKey& key) {
    if (key.kind != Kind::key) return {key.kind == Kind::suspend ? Gives::suspend : Gives::none, 0, 0};
    PcKeyCodes codes = pcKeyCodes(key.key);
    if (codes.kind == PcKeyCodes::Kind::key) return {Gives::key, codes.character, codes.scanCode};
    return {codes.kind == PcKeyCodes::Kind::ctrlBreak ? Gives::ctrlBreak : Gives::none, 0, 0};
}

void checkDecoded(std::string_view bytes, bool settled, const TerminalKey& decoded) {
    TerminalKey again = decodeKey(bytes, settled);
    require(again.kind == decoded.kind && sameEvent(again.key, decoded.key) && again.length == decoded.length,
            "decoding is pure");
    require(decoded.length <= bytes.size(), "a key takes no more bytes than there are");
    if (settled) require(decoded.length > 0, "settled input always makes progress");
    if (decoded.length == 0) require(decoded.kind == Kind::none, "an incomplete key is no key yet");
    Key key = pcKeyOf(decoded);
    if (key.gives != Gives::key) return;
    if (key.character == 0) require(key.scanCode != 0, "an extended key has a scan code");
    if (key.character == 13) require(key.scanCode == 28, "Enter comes from Enter or a keypad Enter, not a glyph");
    if (key.character == 8) require(key.scanCode == 14, "Backspace comes from Backspace, not a glyph");
    if (key.character == 9) require(key.scanCode == 15, "Tab comes from Tab, not a glyph");
    if (key.character == 27) require(key.scanCode == 1 && bytes[0] == '\033', "Esc comes from Esc, not a glyph");
    if (key.character >= 32 && key.character < 127 && key.scanCode == 0) {
        require(bytes[0] == static_cast<char>(key.character), "a typed ASCII character is that byte");
    }
}

// Decodes the reads in turn as the host does; the last one settled.
std::vector<Key> keysOf(const std::vector<std::string_view>& reads) {
    std::vector<Key> keys;
    std::string pending;
    for (std::size_t read = 0; read < reads.size(); ++read) {
        pending += reads[read];
        bool settled = read + 1 == reads.size();
        std::size_t at = 0;
        while (at < pending.size()) {
            std::string_view bytes = std::string_view(pending).substr(at);
            TerminalKey key = decodeKey(bytes, settled);
            checkDecoded(bytes, settled, key);
            if (key.length == 0) break;
            Key pcKey = pcKeyOf(key);
            if (pcKey.gives != Gives::none) keys.push_back(pcKey);
            at += key.length;
        }
        pending.erase(0, at);
    }
    require(pending.empty(), "settled input is decoded to its end");
    return keys;
}

// The keys pushed into the buffer while it has room are read back in order.
void throughTheKeyboard(const std::vector<Key>& keys) {
    std::deque<Key> accepted;
    for (const Key& key : keys) {
        if (key.gives != Gives::key) continue;
        bool full = accepted.size() == keyboardBufferSize;
        require(keyboardPush(key.character, key.scanCode) == !full, "the buffer takes a key while it has room");
        if (!full) accepted.push_back(key);
    }
    for (; !accepted.empty(); accepted.pop_front()) {
        require(keyboardHasKey(), "every key taken waits");
        std::uint8_t character = readKey();
        require(character == accepted.front().character, "keys arrive in order");
        if (character == 0) {
            require(keyPressed(), "an extended key's second half waits");
            require(readKey() == accepted.front().scanCode, "an extended key's second half is its scan code");
        }
    }
    require(!keyboardHasKey(), "the keyboard gives no key it did not take");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resetPlatform();
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string_view> reads;
    std::size_t step = data[0] % 16 + 1, start = 0;
    for (std::size_t at = step; at < bytes.size(); at += step) {
        reads.push_back(bytes.substr(start, at - start));
        start = at;
    }
    reads.push_back(bytes.substr(start));
    std::vector<Key> keys = keysOf({bytes});
    require(keysOf(reads) == keys, "bytes split over reads give the keys they give in one");
    throughTheKeyboard(keys);
    return 0;
}
