// The keyboard buffer. A key is a character code and a scan code; a key whose character is 0
// (function and cursor keys) reaches the game as two reads: 0, then the scan code.
// Ctrl-Break is a flag, acted on at the next console output or key read.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/cp866.h"

inline constexpr int keyboardBufferSize = 32;

// The codes the game tells its keys apart by.
inline constexpr std::uint8_t keyBackspace = 8;
inline constexpr std::uint8_t keyEnter = 13;
inline constexpr std::uint8_t keyEscape = 27;
inline constexpr std::uint8_t keyTab = 9;
// The scan code of F1-F10: the second half of the function key's extended key.
constexpr std::uint8_t functionKeyScanCode(int n) { return static_cast<std::uint8_t>(58 + n); }

// The scan codes a host's key mapping gives: beside a character (Esc, Backspace, Tab, Enter) or as
// the second half of an extended key (the cursor, editing and keypad keys, F11, F12, Ctrl-2).
inline constexpr std::uint8_t scanEscape = 1;
inline constexpr std::uint8_t scanCtrl2 = 3;  // Ctrl-2 (Ctrl-@): the extended key 0, 3
inline constexpr std::uint8_t scanBackspace = 14;
inline constexpr std::uint8_t scanTab = 15;  // also Shift-Tab, as the extended key 0, 15
inline constexpr std::uint8_t scanEnter = 28;
inline constexpr std::uint8_t scanKeypadSlash = 53;
inline constexpr std::uint8_t scanKeypadStar = 55;
inline constexpr std::uint8_t scanHome = 71;
inline constexpr std::uint8_t scanUp = 72;
inline constexpr std::uint8_t scanPageUp = 73;
inline constexpr std::uint8_t scanKeypadMinus = 74;
inline constexpr std::uint8_t scanLeft = 75;
inline constexpr std::uint8_t scanKeypadCentre = 76;  // the keypad's 5
inline constexpr std::uint8_t scanRight = 77;
inline constexpr std::uint8_t scanKeypadPlus = 78;
inline constexpr std::uint8_t scanEnd = 79;
inline constexpr std::uint8_t scanDown = 80;
inline constexpr std::uint8_t scanPageDown = 81;
inline constexpr std::uint8_t scanInsert = 82;
inline constexpr std::uint8_t scanDelete = 83;
inline constexpr std::uint8_t scanF11 = 133;
inline constexpr std::uint8_t scanF12 = 134;

// Control codes, one rule for the game, the console and every host's key mapping. Codes 0-31 are
// controls: keys type them (Ctrl with a letter, Backspace, Tab, Enter, Esc), they are no
// character of a name, and the PC shows a glyph for each when one is written (☺ for 1, ♪ for 13).
constexpr bool isControlCode(std::uint8_t code) { return code < 32; }
// The controls the console acts on when they are written: bell, left, line feed, carriage return.
constexpr bool isConsoleControl(std::uint8_t code) { return code == 7 || code == 8 || code == 10 || code == 13; }
// The controls something acts on: the console's, and the keys Tab, Ctrl-Z (suspend) and Esc.
constexpr bool isActedOnControl(std::uint8_t code) { return isConsoleControl(code) || code == 9 || code == 26 || code == 27; }

// The key code of a character typed or pasted into a host: its code page 866 code, or -1 when the
// code page lacks it or it is the glyph of a control something acts on. Such a glyph is dropped,
// not taken for its control, so that a typed "♪" never presses Enter nor a "←" Esc; the other
// glyphs (☺, ♫ ...) are typed as their codes. Control characters themselves are no typed
// characters (-1): a host maps them with the keys that send them.
constexpr int typedCharacterCode(char32_t character) {
    int code = unicodeToCp866(character);
    return code < 0 || isActedOnControl(static_cast<std::uint8_t>(code)) ? -1 : code;
}

bool keyPressed();          // a key, or an extended key's second half, is waiting; never blocks long
std::uint8_t readKey();     // waits for a key

// Host side.
bool keyboardPush(std::uint8_t character, std::uint8_t scanCode);  // false when the buffer is full
bool keyboardHasKey();
void keyboardSignalBreak();
bool breakPending();
void checkBreak();  // ends the program with "^C" and exit code 255 when Ctrl-Break was pressed

// What wakes a host's wait for a key: a key in the buffer, or a Ctrl-Break pressed since the wait
// began (one already pending then is acted on by the game's next key read, not by waking again).
struct KeyWake {
    bool breakAtStart = breakPending();
    bool woken() const { return keyboardHasKey() || (breakPending() && !breakAtStart); }
};

void resetKeyboard();

// The PC keyboard's scan code of the key that types this code page 866 character: a Latin letter
// (either case), or a Cyrillic letter of the Russian layout on the same key; 0 for any other.
constexpr std::uint8_t letterKeyScanCode(std::uint8_t code) {
    struct Row {
        std::string_view keys;
        std::uint8_t firstScanCode;
    };
    const Row rows[] = {
        {"qwertyuiop", 16},          {"asdfghjkl", 30},          {"zxcvbnm", 44},
        {"QWERTYUIOP", 16},          {"ASDFGHJKL", 30},          {"ZXCVBNM", 44},
        {"йцукенгшщз"_cp866, 16}, {"фывапролд"_cp866, 30}, {"ячсмить"_cp866, 44},
        {"ЙЦУКЕНГШЩЗ"_cp866, 16}, {"ФЫВАПРОЛД"_cp866, 30}, {"ЯЧСМИТЬ"_cp866, 44},
    };
    for (const Row& row : rows) {
        std::size_t at = row.keys.find(static_cast<char>(code));
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScanCode + at);
    }
    return 0;
}

// Alt with a letter or digit key reaches a program as an extended key: 0, then this scan code
// (the letter key's own, 120-129 for the digits 1-9 and 0). 0 when Alt with that character
// gives no key.
constexpr std::uint8_t altScanCode(std::uint8_t code) {
    if (code >= '1' && code <= '9') return static_cast<std::uint8_t>(120 + code - '1');
    if (code == '0') return 129;
    return letterKeyScanCode(code);
}
