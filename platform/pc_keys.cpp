// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keys.h"

#include <array>

namespace {

// What a key gave with a modifier, as the keyboard BIOS's word: the scan code in the high byte,
// the character in the low one. 0: the BIOS passed the combination over.
using BiosWord = std::uint16_t;
// Free to serve as a marker because a real key's word has a scan code of at least 1, even when its
// character is 0.
constexpr BiosWord nothing = 0;
// Cannot collide with a key: the highest scan code in the table is 140, far below 0xFF.
constexpr BiosWord ctrlBreak = 0xFFFF;  // no key: the Break signal

// For the A key, word(30, 'a') is 0x1E61. With the character left out the low byte is 0, which the
// game reads as an extended key.
constexpr BiosWord word(std::uint8_t scanCode, std::uint8_t character = 0) {
    return static_cast<BiosWord>(scanCode << 8 | character);
}

// Columns left out of an initializer stay nothing: Tab lists only plain and Shift, so Ctrl or Alt
// with it gives no key.
struct Row {
    std::string_view name;
    BiosWord plain = nothing, shift = nothing, ctrl = nothing, alt = nothing;
};

// Holds only while pause is the last value of PcKey; a key added after it would index past the
// table.
constexpr int keyCount = static_cast<int>(PcKey::pause) + 1;

// A key that gives the same with Shift as without it.
constexpr Row unshifted(std::string_view name, BiosWord plain, BiosWord ctrl = nothing, BiosWord alt = nothing) {
    return {name, plain, plain, ctrl, alt};
}

constexpr std::string_view letterNames = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The index ties three things together: "0" is at 9, so it gets scan code 11, ")" with Shift and
// scan code 129 with Alt.
constexpr std::string_view digitNames = "1234567890";  // in their order on the keyboard
constexpr std::string_view shiftedDigits = "!@#$%^&*()";
// The letters of each row of the keyboard, left to right, and the scan code of the row's first.
struct LetterRow {
    std::string_view latin, russian, russianCapitals;
    std::uint8_t firstScanCode;
};
// The three strings of a row line up by column, which lets keyTyping go from a Russian letter to
// the Latin one on the same key. Russian letters on keys without a Latin letter are absent, so
// keyTyping finds no key for them.
constexpr LetterRow letterRows[] = {
    {"qwertyuiop", "йцукенгшщз"_cp866, "ЙЦУКЕНГШЩЗ"_cp866, 16},
    {"asdfghjkl", "фывапролд"_cp866, "ФЫВАПРОЛД"_cp866, 30},
    {"zxcvbnm", "ячсмить"_cp866, "ЯЧСМИТЬ"_cp866, 44},
};

// "d" is at index 2 of the second row, so its scan code is 30 + 2 = 32.
constexpr std::uint8_t letterScanCode(int letter) {
    for (const LetterRow& row : letterRows) {
        std::size_t at = row.latin.find(static_cast<char>('a' + letter));
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScanCode + at);
    }
    // Not reached for letters 0 to 25, since the rows hold 10 + 9 + 7 = 26 letters.
    return 0;
}

constexpr std::array<Row, keyCount> rows = [] {
    std::array<Row, keyCount> table{};
    auto set = [&](PcKey key, Row row) { table[static_cast<int>(key)] = row; };
    for (int letter = 0; letter < 26; ++letter) {
        // Ctrl gives the letter's place in the alphabet, 1 for A to 26 for Z, except C, which
        // signals Break. Alt gives the scan code with character 0.
        std::uint8_t scan = letterScanCode(letter);
        set(letterKey(letter), {letterNames.substr(letter, 1), word(scan, 'a' + letter), word(scan, 'A' + letter),
                                letter == 'c' - 'a' ? ctrlBreak : word(scan, letter + 1), word(scan)});
    }
    for (int digit = 0; digit < 10; ++digit) {
        std::uint8_t scan = static_cast<std::uint8_t>(2 + digit);
        // Only 2 and 6 give anything with Ctrl. For 2 the character is 0, yet the word is 0x0300
        // and so still differs from nothing.
        BiosWord ctrl = digitNames[digit] == '2' ? word(3) : digitNames[digit] == '6' ? word(scan, 30) : nothing;
        set(pcKeyAfter(PcKey::digit1, digit), {digitNames.substr(digit, 1), word(scan, digitNames[digit]),
                                               word(scan, shiftedDigits[digit]), ctrl, word(120 + digit)});
    }
    set(PcKey::minus, {"-", word(12, '-'), word(12, '_'), word(12, 31), word(130)});
    set(PcKey::equals, {"=", word(13, '='), word(13, '+'), nothing, word(131)});
    set(PcKey::bracketLeft, {"[", word(26, '['), word(26, '{'), word(26, 27)});
    set(PcKey::bracketRight, {"]", word(27, ']'), word(27, '}'), word(27, 29)});
    set(PcKey::backslash, {"\\", word(43, '\\'), word(43, '|'), word(43, 28)});
    set(PcKey::escape, {"Esc", word(1, 27), word(1, 27), word(1, 27)});
    set(PcKey::backspace, {"Backspace", word(14, 8), word(14, 8), word(14, 127)});
    set(PcKey::tabKey, {"Tab", word(15, 9), word(15)});
    set(PcKey::enter, {"Enter", word(28, 13), word(28, 13), word(28, 10)});
    // F1-F10: 59-68; with Shift 84-93, with Ctrl 94-103, with Alt 104-113. F11, F12: 133-140.
    constexpr std::string_view functionNames[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                  "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int n = 1; n <= 12; ++n) {
        bool first10 = n <= 10;
        // F12 starts from 122 + 12 = 134, and Alt makes it 140. For F1 to F10 the plain code must
        // stay equal to functionKeyScanCode in platform/keyboard.h.
        int plain = first10 ? 58 + n : 122 + n;
        set(functionKey(n), {functionNames[n - 1], word(plain), word(plain + (first10 ? 25 : 2)),
                             word(plain + (first10 ? 35 : 4)), word(plain + (first10 ? 45 : 6))});
    }
    set(PcKey::up, unshifted("Up", word(72)));
    set(PcKey::down, unshifted("Down", word(80)));
    set(PcKey::left, unshifted("Left", word(75), word(115)));
    set(PcKey::right, unshifted("Right", word(77), word(116)));
    set(PcKey::home, unshifted("Home", word(71), word(119)));
    set(PcKey::end, unshifted("End", word(79), word(117)));
    set(PcKey::pageUp, unshifted("PgUp", word(73), word(132)));
    set(PcKey::pageDown, unshifted("PgDn", word(81), word(118)));
    set(PcKey::insert, unshifted("Ins", word(82)));
    set(PcKey::del, unshifted("Del", word(83)));
    set(PcKey::keypadCentre, unshifted("Keypad5", word(76)));
    set(PcKey::keypadMinus, unshifted("Keypad-", word(74, '-')));
    set(PcKey::keypadPlus, unshifted("Keypad+", word(78, '+')));
    set(PcKey::keypadStar, unshifted("Keypad*", word(55, '*')));
    set(PcKey::keypadSlash, unshifted("Keypad/", word(53, '/')));
    set(PcKey::pause, {"Pause", nothing, nothing, ctrlBreak});
    return table;
}();

constexpr PcKeyCodes codesOf(BiosWord given) {
    // Both markers are tested before the word is split, or Break would come out as a key with
    // character 255 and scan code 255.
    if (given == ctrlBreak) return {PcKeyCodes::Kind::ctrlBreak};
    if (given == nothing) return {};
    return {PcKeyCodes::Kind::key, static_cast<std::uint8_t>(given & 0xFF), static_cast<std::uint8_t>(given >> 8)};
}

constexpr PcKeyCodes keyCodes(PcKey key, bool shift, bool ctrl, bool alt) {
    const Row& row = rows[static_cast<int>(key)];
    // Alt outranks Ctrl, and Ctrl outranks Shift, with no falling back: Ctrl-Shift-A gives 1 like
    // Ctrl-A, while Alt-Enter gives nothing.
    return codesOf(alt ? row.alt : ctrl ? row.ctrl : shift ? row.shift : row.plain);
}

}  // namespace

PcKeyCodes pcKeyCodes(const KeyEvent& event) {
    if (event.key != PcKey::none) return keyCodes(event.key, event.shift, event.ctrl, event.alt);
    int code = typedCharacterCode(event.character);
    if (code < 0) return {};
    // With Ctrl or Alt the typed character only tells which key was pressed. Ctrl with the Russian
    // letter on the C key therefore signals Break, just as Ctrl-C does.
    if (event.ctrl || event.alt)
        return keyCodes(keyTyping(static_cast<std::uint8_t>(code)), event.shift, event.ctrl, event.alt);
    // A plain typed character goes through as it is, with scan code 0, whether or not a key in the
    // table types it.
    return {PcKeyCodes::Kind::key, static_cast<std::uint8_t>(code), 0};
}

// The match is exact, case included: "A" finds the letter key, "a" finds none.
PcKey pcKeyNamed(std::string_view name) {
    for (int key = 1; key < keyCount; ++key) {
        if (rows[key].name == name) return static_cast<PcKey>(key);
    }
    return PcKey::none;
}

std::string_view pcKeyName(PcKey key) { return rows[static_cast<int>(key)].name; }

PcKey keyTyping(std::uint8_t code) {
    char character = static_cast<char>(code);
    if (code >= 'A' && code <= 'Z') return letterKey(code - 'A');
    if (code >= 'a' && code <= 'z') return letterKey(code - 'a');
    for (const LetterRow& row : letterRows) {
        for (std::string_view russian : {row.russian, row.russianCapitals}) {
            std::size_t at = russian.find(character);
            // Recurses just once, as the Latin letter found is a small one and returns above.
            if (at != std::string_view::npos) return keyTyping(static_cast<std::uint8_t>(row.latin[at]));
        }
    }
    // Compares with unshifted names only, so "-" finds its key but "_" and "!" do not.
    for (int key = static_cast<int>(PcKey::digit1); key <= static_cast<int>(PcKey::backslash); ++key) {
        if (rows[key].name == std::string_view(&character, 1)) return static_cast<PcKey>(key);
    }
    return PcKey::none;
}
