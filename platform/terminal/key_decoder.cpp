#include "platform/terminal/key_decoder.h"

#include "platform/keyboard.h"
#include "platform/terminal/key_sequences.h"
#include "platform/utf8.h"

namespace {

using Kind = TerminalKey::Kind;

constexpr unsigned char escape = 27;
constexpr std::size_t incomplete = std::string_view::npos;
// An escape sequence still open after this many bytes is given up: dropped as far as it came.
constexpr std::size_t longestSequence = 4096;

TerminalKey pcKey(std::size_t length, std::uint8_t character, std::uint8_t scanCode = 0) {
    return {Kind::key, character, scanCode, length};
}

TerminalKey swallowed(std::size_t length) { return {Kind::none, 0, 0, length}; }

unsigned char byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

TerminalKey typedCharacter(char32_t character, std::size_t length) {
    int code = typedCharacterCode(character);
    if (code < 0) return swallowed(length);
    return pcKey(length, static_cast<std::uint8_t>(code));
}

TerminalKey controlCharacter(unsigned char control) {
    switch (control) {
    case 0:
        return pcKey(1, 0, scanCtrl2);  // Ctrl-@, as the PC reports Ctrl-2
    case 3:
        return {Kind::ctrlBreak, 0, 0, 1};
    case 26:
        return {Kind::suspend, 0, 0, 1};
    case 8:
    case 127:
        return pcKey(1, keyBackspace, scanBackspace);
    case 9:
        return pcKey(1, keyTab, scanTab);
    case 13:
        return pcKey(1, keyEnter, scanEnter);
    default:
        return pcKey(1, control);
    }
}

// The length of the UTF-8 sequence a byte begins, 0 when it begins none.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

TerminalKey decodeUtf8Character(std::string_view bytes, bool settled) {
    std::size_t length = utf8Length(byteAt(bytes, 0));
    if (length == 0) return swallowed(1);
    for (std::size_t at = 1; at < length; ++at) {
        if (at == bytes.size()) return settled ? swallowed(1) : TerminalKey{};
        if ((byteAt(bytes, at) & 0xC0) != 0x80) return swallowed(1);
    }
    std::size_t end = 0;
    char32_t character = decodeUtf8(bytes.substr(0, length), end);
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};  // below: an overlong form
    bool valid = character >= smallest[length] && character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF);
    return valid ? typedCharacter(character, length) : swallowed(1);
}

TerminalKey decode(std::string_view bytes, bool settled, bool afterEscape);

// Esc that came together with a key: Alt and that key. Alt with a letter or digit is the PC's
// extended key; Ctrl-Break and suspend stay what they are; anything else is dropped with its Esc.
TerminalKey altKey(std::string_view bytes, bool settled) {
    TerminalKey key = decode(bytes.substr(1), settled, true);
    if (key.length == 0) return {};
    ++key.length;
    if (key.kind == Kind::ctrlBreak || key.kind == Kind::suspend) return key;
    std::uint8_t scanCode = key.kind == Kind::key && key.character != 0 ? altScanCode(key.character) : 0;
    return scanCode != 0 ? pcKey(key.length, 0, scanCode) : swallowed(key.length);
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

TerminalKey decodeEscape(std::string_view bytes, bool settled, bool afterEscape) {
    if (bytes.size() == 1) return settled ? pcKey(1, keyEscape, scanEscape) : TerminalKey{};
    bool cut = false;
    std::size_t end;
    switch (bytes[1]) {
    case '[':
        end = csiEnd(bytes, cut);
        break;
    case 'O':
        end = bytes.size() < 3 ? incomplete : controlSequenceEnd(bytes, 2, cut);
        break;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
        end = stringEnd(bytes, cut);
        break;
    default:  // Esc and another key
        return afterEscape ? pcKey(1, keyEscape, scanEscape) : altKey(bytes, settled);
    }
    if (end == incomplete) {
        if (!settled && bytes.size() < longestSequence) return {};
        // Only the introducer came: Alt with that key (Alt+O, Alt+P ...); a sequence begun is dropped.
        return bytes.size() == 2 && !afterEscape ? altKey(bytes, true) : swallowed(bytes.size());
    }
    const PcKey* known = cut ? nullptr : findKeySequence(bytes.substr(0, end));
    return known != nullptr ? pcKey(end, known->character, known->scanCode) : swallowed(end);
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
