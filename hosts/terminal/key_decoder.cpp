// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/key_decoder.h"

#include <string>

#include "hosts/terminal/key_sequences.h"
#include "platform/utf8.h"

namespace {

using Kind = TerminalKey::Kind;

constexpr unsigned char escape = 27;
constexpr std::size_t incomplete = std::string_view::npos;
// An escape sequence still open after this many bytes is given up: dropped as far as it came.
constexpr std::size_t longestSequence = 4096;

TerminalKey pcKey(std::size_t length, KeyEvent key) { return {Kind::key, key, length}; }

TerminalKey swallowed(std::size_t length) { return {Kind::none, {}, length}; }

unsigned char byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

TerminalKey typedCharacter(char32_t character, std::size_t length) { return pcKey(length, typedKey(character)); }

// The keys that send the control bytes other than Ctrl with a letter.
constexpr PcKey ctrlKeyOf(unsigned char control) {
    switch (control) {
    case 0: return PcKey::digit2;  // Ctrl-@, as the PC reports Ctrl-2
    case 28: return PcKey::backslash;
    case 29: return PcKey::bracketRight;
    case 30: return PcKey::digit6;
    case 31: return PcKey::minus;
    default: return letterKey(control - 1);
    }
}

TerminalKey controlCharacter(unsigned char control) {
    switch (control) {
    case 26: return {Kind::suspend, {}, 1};
    case 8:
    case 127: return pcKey(1, {PcKey::backspace});
    case 9: return pcKey(1, {PcKey::tabKey});
    case 13: return pcKey(1, {PcKey::enter});
    default: return pcKey(1, {ctrlKeyOf(control), 0, false, true});
    }
}

// A character typed as UTF-8, decoded by the one strict decoder; a sequence still arriving waits
// for its bytes unless the input has settled.
TerminalKey decodeUtf8Character(std::string_view bytes, bool settled) {
    std::size_t length = utf8SequenceLength(byteAt(bytes, 0));
    if (length == 0) return swallowed(1);
    for (std::size_t at = 1; at < length; ++at) {
        if (at == bytes.size()) return settled ? swallowed(1) : TerminalKey{};
        if ((byteAt(bytes, at) & 0xC0) != 0x80) return swallowed(1);
    }
    std::size_t end = 0;
    char32_t character = decodeUtf8(bytes.substr(0, length), end);
    return end == length ? typedCharacter(character, length) : swallowed(1);
}

TerminalKey decode(std::string_view bytes, bool settled, bool afterEscape);

// Esc that came together with a key: Alt and that key. Ctrl-Break and suspend stay what they are.
TerminalKey altKey(std::string_view bytes, bool settled) {
    TerminalKey key = decode(bytes.substr(1), settled, true);
    if (key.length == 0) return {};
    ++key.length;
    if (key.kind == Kind::key && pcKeyCodes(key.key).kind != PcKeyCodes::Kind::ctrlBreak) key.key.alt = true;
    return key;
}

// The end (past the final byte) of a control sequence whose parameters start at `from`. A byte
// that cannot belong to it cuts it short before that byte.
std::size_t controlSequenceEnd(std::string_view bytes, std::size_t from, bool& cut) {
    std::size_t at = from;
    while (at < bytes.size() && byteAt(bytes, at) >= 0x30 && byteAt(bytes, at) <= 0x3F) ++at;  // parameters
    while (at < bytes.size() && byteAt(bytes, at) >= 0x20 && byteAt(bytes, at) <= 0x2F) ++at;  // intermediates
    if (at == bytes.size()) return incomplete;
    cut = byteAt(bytes, at) < 0x40 || byteAt(bytes, at) > 0x7E;
    return cut ? at : at + 1;
}

std::size_t csiEnd(std::string_view bytes, bool& cut) {
    if (bytes.size() < 3) return incomplete;
    if (bytes[2] == '[') return bytes.size() < 4 ? incomplete : 4;  // the Linux console's F1-F5
    if (bytes[2] == 'M') return bytes.size() < 6 ? incomplete : 6;  // a mouse report and its three bytes
    return controlSequenceEnd(bytes, 2, cut);
}

// OSC, DCS, SOS, PM and APC run up to BEL or ST (Esc \); another Esc cuts them short.
std::size_t stringEnd(std::string_view bytes, bool& cut) {
    for (std::size_t at = 2; at < bytes.size(); ++at) {
        if (byteAt(bytes, at) == 7) return at + 1;
        if (byteAt(bytes, at) != escape) continue;
        if (at + 1 == bytes.size()) return incomplete;
        cut = bytes[at + 1] != '\\';
        return cut ? at : at + 2;
    }
    return incomplete;
}

// The modifiers of xterm's "CSI 1;m X" and "CSI n;m ~": 1 plus Shift 1, Alt 2, Ctrl 4, Meta 8.
KeyEvent withModifiers(KeyEvent key, int modifiers) {
    int held = modifiers - 1;
    if (key.key == PcKey::none || held < 1 || held > 7) return {};
    key.shift = (held & 1) != 0;
    key.alt = (held & 2) != 0;
    key.ctrl = (held & 4) != 0;
    return key;
}

// A known sequence, or one of them with xterm's modifier parameter.
KeyEvent knownSequence(std::string_view sequence) {
    KeyEvent plain = findKeySequence(sequence);
    if (plain.key != PcKey::none || sequence.size() < 6 || sequence[1] != '[') return plain;
    std::string_view parameters = sequence.substr(2, sequence.size() - 3);
    std::size_t separator = parameters.find(';');
    if (separator == std::string_view::npos || separator + 2 != parameters.size()) return {};
    char final = sequence.back();
    int modifiers = parameters.back() - '0';
    std::string_view number = parameters.substr(0, separator);
    if (final == '~')
        return withModifiers(findKeySequence(std::string("\033[") + std::string(number) + "~"), modifiers);
    if (number != "1") return {};
    KeyEvent key = findKeySequence(std::string("\033[") + final);
    return withModifiers(key.key != PcKey::none ? key : findKeySequence(std::string("\033O") + final), modifiers);
}

TerminalKey decodeEscape(std::string_view bytes, bool settled, bool afterEscape) {
    if (bytes.size() == 1) return settled ? pcKey(1, {PcKey::escape}) : TerminalKey{};
    bool cut = false;
    std::size_t end;
    switch (bytes[1]) {
    case '[': end = csiEnd(bytes, cut); break;
    case 'O': end = bytes.size() < 3 ? incomplete : controlSequenceEnd(bytes, 2, cut); break;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_': end = stringEnd(bytes, cut); break;
    default:  // Esc and another key
        return afterEscape ? pcKey(1, {PcKey::escape}) : altKey(bytes, settled);
    }
    if (end == incomplete) {
        if (!settled && bytes.size() < longestSequence) return {};
        // Only the introducer came: Alt with that key (Alt+O, Alt+P ...); a sequence begun is dropped.
        return bytes.size() == 2 && !afterEscape ? altKey(bytes, true) : swallowed(bytes.size());
    }
    KeyEvent known = cut ? KeyEvent{} : knownSequence(bytes.substr(0, end));
    return known.key != PcKey::none ? pcKey(end, known) : swallowed(end);
}

TerminalKey decode(std::string_view bytes, bool settled, bool afterEscape) {
    unsigned char lead = byteAt(bytes, 0);
    if (lead == escape) return decodeEscape(bytes, settled, afterEscape);
    if (lead < 32 || lead == 127) return controlCharacter(lead);
    if (lead < 128) return typedCharacter(lead, 1);
    return decodeUtf8Character(bytes, settled);
}

}  // namespace

TerminalKey decodeKey(std::string_view bytes, bool settled) { return decode(bytes, settled, false); }
