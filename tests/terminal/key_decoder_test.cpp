// SPDX-License-Identifier: GPL-2.0-or-later
// Bytes from a terminal against the PC keys they must become, through the key contract.
#include "hosts/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Feeds byte strings to decodeKey and compares the PC keys that come out with tables of expected
// ones. keysOf plays the host: it decodes from the front, drops the bytes each key used and
// carries on until nothing is left or the decoder asks for more. pcKeyOf turns each decoded key
// into the simple Key that the tables hold, leaving out those that give no PC key. The same tables
// run twice, first with all bytes at once and then cut in two at each possible place.
enum class Kind { key, ctrlBreak, suspend };

// All three fields take part in the comparison, so a right character with a wrong scan code fails.
// A plain character is expected with scan code 0, while Enter needs both, 13 and 28.
struct Key {
    Kind kind;
    int character, scanCode;
    bool operator==(const Key&) const = default;
};

// The PC key a decoded key gives; false when it gives none (swallowed, or nothing on a PC).
bool pcKeyOf(const TerminalKey& decoded, Key& key) {
    // Suspend is a kind of the decoder itself, so it is settled here before pcKeyCodes is asked.
    if (decoded.kind == TerminalKey::Kind::suspend) {
        key = {Kind::suspend, 0, 0};
        return true;
    }
    if (decoded.kind != TerminalKey::Kind::key) return false;
    PcKeyCodes codes = pcKeyCodes(decoded.key);
    // A key may be decoded and still have no PC codes. The caller's key is then left as it was and
    // must not be used.
    if (codes.kind == PcKeyCodes::Kind::none) return false;
    key = {codes.kind == PcKeyCodes::Kind::ctrlBreak ? Kind::ctrlBreak : Kind::key, codes.character, codes.scanCode};
    return true;
}

// googletest finds this operator through the namespace of Key and prints the fields when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Key& key) {
    return out << "{" << static_cast<int>(key.kind) << ", " << key.character << ", " << key.scanCode << "}";
}

Key typed(int character, int scanCode = 0) { return {Kind::key, character, scanCode}; }
// Character 0 marks an extended key, which the scan code alone identifies: F1 is {key, 0, 59}.
Key extended(int scanCode) { return {Kind::key, 0, scanCode}; }
const Key ctrlBreak{Kind::ctrlBreak, 0, 0};
const Key suspend{Kind::suspend, 0, 0};

// Decodes bytes that arrived at once, as the host does: a key not complete waits for more
// bytes, and at the end nothing more comes.
std::vector<Key> keysOf(std::string_view bytes, std::string* leftOver = nullptr) {
    std::vector<Key> keys;
    // A caller that asks for the left-over bytes has more to come, so the decoder may wait.
    // Without one the input is complete, and a lone Esc must be settled as a key.
    bool settled = leftOver == nullptr;
    while (!bytes.empty()) {
        TerminalKey key = decodeKey(bytes, settled);
        // Length 0 means that the decoder wants more bytes. Leaving here keeps them for leftOver,
        // and the loop could not advance otherwise.
        if (key.length == 0) break;
        EXPECT_LE(key.length, bytes.size());
        Key pcKey{};
        if (pcKeyOf(key, pcKey)) keys.push_back(pcKey);
        // The bytes go even when no key was recorded, so a swallowed sequence does not come round
        // again.
        bytes.remove_prefix(key.length);
    }
    if (leftOver != nullptr) *leftOver = bytes;
    return keys;
}

struct Case {
    const char* name;
    // A string with its own length, because the case of Ctrl-@ is a single NUL byte.
    std::string bytes;
    std::vector<Key> keys;
};

// Ctrl-@ is built with a count, since a string made from the literal "\0" would be empty and
// nothing would be decoded. In the cases with a trailing x, the x shows that the refused character
// is dropped whole and the next one still arrives.
const Case typedCases[] = {
    {"Latin letter", "a", {typed('a')}},
    {"Latin p stays Latin", "p", {typed(0x70)}},
    {"space", " ", {typed(32)}},
    {"Cyrillic capital Zhe", "Ж", {typed(134)}},
    {"Cyrillic small er", "р", {typed(224)}},
    {"Cyrillic small yo", "ё", {typed(241)}},
    {"box glyph typed", "╬", {typed(206)}},
    {"face glyph typed", "☺", {typed(1)}},
    {"double note glyph typed", "♫", {typed(14)}},
    {"up arrow glyph typed", "↑", {typed(24)}},
    // The glyphs of the codes the game and the console act on are dropped, not taken as keys.
    {"bullet glyph is no bell", "•", {}},
    {"inverse bullet glyph is no Backspace", "◘", {}},
    {"circle glyph is no Tab", "○", {}},
    {"inverse circle glyph is no line feed", "◙", {}},
    {"note glyph is no Enter", "♪", {}},
    {"right arrow glyph is no Ctrl-Z", "→", {}},
    {"left arrow glyph is no Esc", "←", {}},
    {"no cp866 code: euro sign", "€x", {typed('x')}},
    {"no cp866 code: C1 control", "\xc2\x9bx", {typed('x')}},
    {"Enter as carriage return", "\r", {typed(13, 28)}},
    {"Ctrl-J stays a line feed", "\n", {typed(10, 36)}},
    {"Backspace as DEL", "\x7f", {typed(8, 14)}},
    {"Backspace as BS", "\b", {typed(8, 14)}},
    {"Tab", "\t", {typed(9, 15)}},
    {"Ctrl-A", "\x01", {typed(1, 30)}},
    {"Ctrl-6", "\x1e", {typed(30, 7)}},
    {"Ctrl-@", std::string(1, '\0'), {extended(3)}},
    {"Ctrl-C is Ctrl-Break", "\x03", {ctrlBreak}},
    {"Ctrl-Z suspends", "\x1a", {suspend}},
    {"a word", "Иван 7", {typed(136), typed(162), typed(160), typed(173), typed(' '), typed('7')}},
};

// xterm sends a modifier as 1 plus its bits (Shift 1, Alt 2, Ctrl 4, Meta 8), so "1;2P" is
// Shift+F1, expected as 84 instead of the plain 59, and "1;9P" is Meta+F1, which gives nothing.
// After "\x1b[M" exactly three bytes belong to the mouse report: in "\x1b[M;=>9" they are ";=>",
// and the 9 is typed. A literal is split after "\x07" because the 4 would otherwise join the hex
// escape.
const Case sequenceCases[] = {
    {"Esc alone", "\x1b", {typed(27, 1)}},
    {"F1 of xterm", "\x1bOP", {extended(59)}},
    {"F4 of xterm", "\x1bOS", {extended(62)}},
    {"F10", "\x1b[21~", {extended(68)}},
    {"F11", "\x1b[23~", {extended(133)}},
    {"F12", "\x1b[24~", {extended(134)}},
    {"F4 of rxvt", "\x1b[14~", {extended(62)}},
    {"F1 of the Linux console", "\x1b[[A", {extended(59)}},
    {"F5 of the Linux console", "\x1b[[E", {extended(63)}},
    {"Up", "\x1b[A", {extended(72)}},
    {"Up in application mode", "\x1bOA", {extended(72)}},
    {"Left", "\x1b[D", {extended(75)}},
    {"Home", "\x1b[1~", {extended(71)}},
    {"End", "\x1b[F", {extended(79)}},
    {"PgDn", "\x1b[6~", {extended(81)}},
    {"Del", "\x1b[3~", {extended(83)}},
    {"Shift-Tab", "\x1b[Z", {extended(15)}},
    {"keypad Enter", "\x1bOM", {typed(13, 28)}},
    {"keypad centre", "\x1bOE", {extended(76)}},
    {"keypad minus", "\x1bOm", {typed('-', 74)}},
    {"keys in a row", "1\x1bOS2\x1b[A3", {typed('1'), extended(62), typed('2'), extended(72), typed('3')}},
    // Sequences the game does not know are swallowed whole, not typed.
    {"F13", "\x1b[25~7", {typed('7')}},
    // xterm's modifiers: the PC's own codes, or nothing where the PC's keyboard gave nothing.
    {"Shift+F1", "\x1b[1;2P", {extended(84)}},
    {"Ctrl+F5", "\x1b[15;5~", {extended(98)}},
    {"Alt+F12", "\x1b[24;3~", {extended(140)}},
    {"Ctrl+Left", "\x1b[1;5D", {extended(115)}},
    {"Shift+Home", "\x1b[1;2H", {extended(71)}},
    {"Ctrl-Up", "\x1b[1;5A", {}},
    {"Meta+F1", "\x1b[1;9P", {}},
    {"Ctrl-a in the CSI u form", "\x1b[97;5u", {}},
    {"Ctrl-Enter in the modifyOtherKeys form", "\x1b[27;5;13~", {}},
    {"bracketed paste marks", "\x1b[200~5\x1b[201~", {typed('5')}},
    {"focus report", "\x1b[I", {}},
    {"unknown SS3", "\x1bOZ8", {typed('8')}},
    {"SS3 with a modifier", "\x1bO2P", {}},
    {"mouse report", "\x1b[M D!", {}},
    {"mouse report bytes that look like keys", "\x1b[M;=>9", {typed('9')}},
    {"SGR mouse report", "\x1b[<0;68;17M\x1b[<0;68;17m", {}},
    {"OSC ended by BEL", "\x1b]11;rgb:0000/0000/aaaa\x07" "4", {typed('4')}},
    {"OSC ended by ST", "\x1b]0;Иван D\x1b\\4", {typed('4')}},
    {"DCS", "\x1bP1$r0m\x1b\\", {}},
    {"APC", "\x1b_Gi=1;OK\x1b\\", {}},
    {"a sequence cut short by a control", "\x1b[12\r", {typed(13, 28)}},
    {"a sequence cut short by another", "\x1b[12\x1b[B", {extended(80)}},
    {"a sequence left open", "\x1b[12;4", {}},
    {"a string left open", "\x1b]0;DDD", {}},
};

// Alt with a key arrives as Esc and the key together: one PC key, or none.
const Case altCases[] = {
    {"Alt+D", "\x1b" "d", {extended(32)}},
    {"Alt+Shift+D", "\x1b" "D", {extended(32)}},
    {"Alt+D twice", "\x1b" "d\x1b" "d", {extended(32), extended(32)}},
    {"Alt+Q", "\x1bq", {extended(16)}},
    {"Alt+M", "\x1bm", {extended(50)}},
    {"Alt+P, introducer alone", "\x1bP", {extended(25)}},
    {"Alt+O, introducer alone", "\x1bO", {extended(24)}},
    {"Alt+1", "\x1b" "1", {extended(120)}},
    {"Alt+9", "\x1b" "9", {extended(128)}},
    {"Alt+0", "\x1b" "0", {extended(129)}},
    {"Alt+Cyrillic ve, the D key", "\x1bв", {extended(32)}},
    {"Alt+Cyrillic capital ya, the Z key", "\x1bЯ", {extended(44)}},
    {"Alt+minus", "\x1b-", {extended(130)}},
    {"Alt+semicolon", "\x1b;", {}},
    {"Alt+[ alone", "\x1b[", {}},
    {"Alt+Enter", "\x1b\r", {}},
    {"Alt+Backspace", "\x1b\x7f", {}},
    {"Alt+Esc", "\x1b\x1b", {}},
    {"Alt+Up", "\x1b\x1b[A", {}},
    {"Alt+Cyrillic ha, no letter key", "\x1bх", {}},
    {"Alt+Ctrl-C is still Ctrl-Break", "\x1b\x03", {ctrlBreak}},
};

// A byte that begins no valid UTF-8 character, or breaks one off, is dropped alone.
const Case invalidUtf8Cases[] = {
    {"stray FF", "\xff" "ABCD", {typed('A'), typed('B'), typed('C'), typed('D')}},
    {"stray continuation", "\x80\xbf" "A", {typed('A')}},
    {"lead before ASCII", "\xd0" "AB", {typed('A'), typed('B')}},
    {"three-byte lead broken off", "\xe2\x94" "7", {typed('7')}},
    {"lead before a whole character", "\xd0Ж", {typed(134)}},
    {"overlong NUL", "\xc0\x80" "1", {typed('1')}},
    {"overlong slash", "\xe0\x80\xaf" "1", {typed('1')}},
    {"surrogate", "\xed\xa0\x80" "1", {typed('1')}},
    {"beyond Unicode", "\xf4\x90\x80\x80" "1", {typed('1')}},
    {"lead at the end", "1\xd0", {typed('1')}},
};

// Passes no leftOver, so each case is decoded as complete input. The trace puts the case's name
// into a failure message, which would otherwise not say which row of the table went wrong.
void expectKeys(std::span<const Case> cases) {
    for (const Case& keyCase : cases) {
        SCOPED_TRACE(keyCase.name);
        EXPECT_EQ(keysOf(keyCase.bytes), keyCase.keys);
    }
}

TEST(TerminalKeyDecoder, TurnsTypedCharactersIntoPcKeys) { expectKeys(typedCases); }
// Swallowing must stop exactly at the end of the sequence: F13 followed by 7 has to leave the 7
// typed.
TEST(TerminalKeyDecoder, KnowsTheKeySequencesAndSwallowsOthersWhole) { expectKeys(sequenceCases); }
// The scan code names the physical key, so d, D and the Cyrillic letter on the same key are all
// expected as 32.
TEST(TerminalKeyDecoder, TakesEscWithAKeyAsOneAltKey) { expectKeys(altCases); }
// The byte that breaks a character off must survive: after E2 94 the 7 is still typed, not taken
// as a third byte.
TEST(TerminalKeyDecoder, DropsAnInvalidUtf8ByteAlone) { expectKeys(invalidUtf8Cases); }

// Split anywhere, a key waits for the rest of its bytes: every case gives in two reads what it
// gives in one.
TEST(TerminalKeyDecoder, AKeyBrokenAcrossReadsWaitsForItsRest) {
    for (std::span<const Case> cases : {std::span<const Case>(typedCases), std::span<const Case>(sequenceCases),
                                        std::span<const Case>(altCases), std::span<const Case>(invalidUtf8Cases)}) {
        for (const Case& keyCase : cases) {
            // Both parts hold at least one byte, so a case of a single byte has no split to try.
            for (std::size_t split = 1; split < keyCase.bytes.size(); ++split) {
                SCOPED_TRACE(std::string(keyCase.name) + ", split after byte " + std::to_string(split));
                std::string rest;
                // This read is unsettled: a beginning such as Esc or half a Cyrillic letter must
                // land in rest, not in keys.
                std::vector<Key> keys = keysOf(std::string_view(keyCase.bytes).substr(0, split), &rest);
                // The kept bytes go in front of the new ones. F4 as "\x1bOS" split after byte 2
                // leaves "\x1bO", which settled too early would be Alt+O (24); joined with "S" it
                // gives 62.
                rest += keyCase.bytes.substr(split);
                // No leftOver this time, so whatever is still open is settled, as when nothing
                // more arrives.
                for (const Key& key : keysOf(rest)) keys.push_back(key);
                EXPECT_EQ(keys, keyCase.keys);
            }
        }
    }
}

// Esc waits to see whether a key comes with it; Esc and a key arrived together are taken at once.
TEST(TerminalKeyDecoder, OnlyAnEscStillAloneWaitsForTheDelay) {
    // Length 0 reports that nothing was used. The three inputs are each a beginning: Esc alone, a
    // sequence without its final byte and the first byte of a two-byte letter.
    EXPECT_EQ(decodeKey("\x1b", false).length, 0u);
    EXPECT_EQ(decodeKey("\x1b[2", false).length, 0u);
    EXPECT_EQ(decodeKey("\xd0", false).length, 0u);
    // Nothing further could change this key, so both bytes are taken although the input is not
    // settled.
    TerminalKey alt = decodeKey("\x1b" "d", false);
    EXPECT_EQ(alt.length, 2u);
    EXPECT_EQ(pcKeyCodes(alt.key).scanCode, 32);
}

}  // namespace
