// SPDX-License-Identifier: GPL-2.0-or-later
#include "bench/screen_model.h"

#include <algorithm>
#include <vector>

#include "platform/cp866.h"
#include "platform/utf8.h"

namespace {

// Replays the bytes written to a terminal into a grid of characters. feedScreen cuts the stream
// into control bytes, escape sequences and UTF-8 characters and hands them to helpers that change
// the one ScreenModel they are passed. Rows and columns are 0-based in the model and the helpers,
// 1-based in cellAt and rowText. An incomplete tail waits in the model for the next call, so reads
// must be fed in the order they came. The cells have no initial value of their own:
// clearScreenModel fills them with spaces and belongs before the first feed.
void blank(ScreenModel& screen, int row, int first, int last) {
    // Both ends are inclusive and clipped to the row, so a span may run over the edge: first 78
    // and last 82 clear columns 78 and 79.
    std::fill(screen.cells[row] + std::max(first, 0), screen.cells[row] + std::min(last, screenColumns - 1) + 1, U' ');
}

// Takes any target and clamps it to the screen. Dropping the pending wrap matters: after a jump
// the next character belongs in the cell under the cursor, not on the next row.
void moveTo(ScreenModel& screen, int row, int column) {
    screen.row = std::clamp(row, 0, screenRows - 1);
    screen.column = std::clamp(column, 0, screenColumns - 1);
    screen.wrapPending = false;
}

void scrollUp(ScreenModel& screen) {
    // Going downwards, a row is overwritten only after it was copied to the one above.
    for (int row = screen.scrollTop; row < screen.scrollBottom; ++row) {
        std::copy(screen.cells[row + 1], screen.cells[row + 1] + screenColumns, screen.cells[row]);
    }
    blank(screen, screen.scrollBottom, 0, screenColumns - 1);
}

void lineFeed(ScreenModel& screen) {
    if (screen.row == screen.scrollBottom) {
        scrollUp(screen);
    } else if (screen.row < screenRows - 1) {
        ++screen.row;
    }
    screen.wrapPending = false;
}

void put(ScreenModel& screen, char32_t character) {
    // The wrap is put off until one more character comes: the 80th stays at column 79, the 81st
    // goes to column 0 of the next row. Without the delay, filling the bottom row would scroll the
    // screen at once.
    if (screen.wrapPending) {
        screen.column = 0;
        lineFeed(screen);
    }
    screen.cells[screen.row][screen.column] = character;
    screen.lastCharacter = character;
    if (screen.column == screenColumns - 1) {
        screen.wrapPending = true;
    } else {
        ++screen.column;
    }
}

void unknown(ScreenModel& screen, std::string_view sequence) {
    if (screen.unknownSequences++ == 0) screen.firstUnknown = sequence;
}

int parameter(const std::vector<int>& parameters, std::size_t index, int fallback) {
    // Zero counts as not given. ESC [ 5 H has no second parameter, so the cursor goes to row 4,
    // column 0.
    return index < parameters.size() && parameters[index] > 0 ? parameters[index] : fallback;
}

// A control sequence: ESC [, parameters, final byte.
void controlSequence(ScreenModel& screen, std::string_view sequence) {
    char final = sequence.back();
    std::string_view body = sequence.substr(2, sequence.size() - 3);
    bool privateMode = !body.empty() && body.front() == '?';
    if (privateMode) body.remove_prefix(1);
    // The first 0 guarantees parameters[0] even for an empty body. For 12;5 the digits build 12,
    // the semicolon adds a new 0, and that becomes 5.
    std::vector<int> parameters{0};
    for (char c : body) {
        if (c == ';') {
            parameters.push_back(0);
        } else if (c >= '0' && c <= '9') {
            parameters.back() = parameters.back() * 10 + (c - '0');
        } else {
            return unknown(screen, sequence);
        }
    }
    int n = parameter(parameters, 0, 1);
    if (privateMode) {
        // Modes: cursor visibility, keypad, the alternate screen (entered blank) and the like.
        if (final == 'h' && parameters[0] == 1049) clearScreenModel(screen);
        if (final != 'h' && final != 'l') unknown(screen, sequence);
        return;
    }
    switch (final) {
    case 'H':
    case 'f': moveTo(screen, parameter(parameters, 0, 1) - 1, parameter(parameters, 1, 1) - 1); break;
    case 'G': moveTo(screen, screen.row, n - 1); break;
    case 'd': moveTo(screen, n - 1, screen.column); break;
    case 'A': moveTo(screen, screen.row - n, screen.column); break;
    case 'B': moveTo(screen, screen.row + n, screen.column); break;
    case 'C': moveTo(screen, screen.row, screen.column + n); break;
    case 'D': moveTo(screen, screen.row, screen.column - n); break;
    case 'X': blank(screen, screen.row, screen.column, screen.column + n - 1); break;
    case 'b':
        for (int i = 0; i < n; ++i) put(screen, screen.lastCharacter);
        break;
    case 'K':
        // Reads parameters[0] instead of n, because 0 has a meaning of its own here and n would
        // turn it into 1.
        if (parameters[0] == 0) blank(screen, screen.row, screen.column, screenColumns - 1);
        if (parameters[0] == 1) blank(screen, screen.row, 0, screen.column);
        if (parameters[0] == 2) blank(screen, screen.row, 0, screenColumns - 1);
        break;
    case 'J':
        if (parameters[0] == 0) {
            blank(screen, screen.row, screen.column, screenColumns - 1);
            for (int row = screen.row + 1; row < screenRows; ++row) blank(screen, row, 0, screenColumns - 1);
        } else if (parameters[0] == 2 || parameters[0] == 3) {
            for (int row = 0; row < screenRows; ++row) blank(screen, row, 0, screenColumns - 1);
        } else {
            unknown(screen, sequence);
        }
        break;
    case 'm':
    case 'h':
    case 'l':
    case 't': break;  // colours, modes, window title: no character
    case 'r':
        screen.scrollTop = parameter(parameters, 0, 1) - 1;
        screen.scrollBottom = std::clamp(parameter(parameters, 1, screenRows) - 1, screen.scrollTop, screenRows - 1);
        moveTo(screen, 0, 0);
        break;
    default: unknown(screen, sequence);
    }
}

// The length of the UTF-8 character that starts with this byte; 0 for a byte that starts none.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xD0 & 0xE0 is 0xC0, so two bytes. Continuation bytes, 0x80 to 0xBF, match no mask and give
    // 0.
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// How many bytes the escape sequence at the start of the text takes; 0 when it is not complete.
std::size_t escapeLength(std::string_view text) {
    if (text.size() < 2) return 0;
    if (text[1] == '[') {
        for (std::size_t i = 2; i < text.size(); ++i) {
            // Parameter bytes lie below 0x40, so the first byte in this range ends the sequence:
            // ESC [ 2 J gives 4.
            if (text[i] >= 0x40 && text[i] <= 0x7E) return i + 1;
        }
        return 0;
    }
    if (text[1] == '(' || text[1] == ')') return text.size() >= 3 ? 3 : 0;
    return 2;
}

void escapeSequence(ScreenModel& screen, std::string_view sequence) {
    switch (sequence[1]) {
    case '[': controlSequence(screen, sequence); break;
    case '(':  // the character set: ASCII; the line drawing set is not drawn here
        if (sequence[2] != 'B') unknown(screen, sequence);
        break;
    case ')':
    case '=':
    case '>': break;  // the second set, the keypad mode
    case '7':
        screen.savedRow = screen.row;
        screen.savedColumn = screen.column;
        break;
    case '8': moveTo(screen, screen.savedRow, screen.savedColumn); break;
    default: unknown(screen, sequence);
    }
}

}  // namespace

void clearScreenModel(ScreenModel& screen) {
    for (int row = 0; row < screenRows; ++row) blank(screen, row, 0, screenColumns - 1);
    moveTo(screen, 0, 0);
}

void feedScreen(ScreenModel& screen, std::string_view bytes) {
    std::string text = screen.unfinished;
    text.append(bytes);
    std::size_t i = 0;
    while (i < text.size()) {
        std::string_view rest = std::string_view(text).substr(i);
        auto byte = static_cast<unsigned char>(rest[0]);
        std::size_t length = 1;
        if (byte == 0x1B) {
            length = escapeLength(rest);
            // Leaves i at the ESC, so the whole sequence is kept and parsed again once more bytes
            // have come.
            if (length == 0) break;
            escapeSequence(screen, rest.substr(0, length));
        } else if (byte == '\r') {
            moveTo(screen, screen.row, 0);
        } else if (byte == '\n') {
            lineFeed(screen);
        } else if (byte == '\b') {
            // With a wrap pending the cursor is still on the last column, so the backspace just
            // cancels the wrap; otherwise it steps back one, and the clamp holds it at column 0.
            moveTo(screen, screen.row, screen.column - (screen.wrapPending ? 0 : 1));
        } else if (byte == '\a') {
            // the bell changes no cell
        } else if (byte < 0x20 || byte == 0x7F) {
            unknown(screen, rest.substr(0, 1));
        } else {
            length = utf8Length(byte);
            if (length == 0) {
                // Skipping a single byte lets decoding pick up again at the next lead byte.
                unknown(screen, rest.substr(0, 1));
                length = 1;
            } else if (rest.size() < length) {
                break;
            } else {
                std::size_t at = 0;
                put(screen, decodeUtf8(rest.substr(0, length), at));
            }
        }
        i += length;
    }
    screen.unfinished = text.substr(i);
}

// The caller keeps column within 1 to 80 and row within 1 to 25.
char32_t cellAt(const ScreenModel& screen, int column, int row) { return screen.cells[row - 1][column - 1]; }

std::string rowText(const ScreenModel& screen, int row, int first, int last) {
    std::string text;
    for (int column = first; column <= last; ++column) appendUtf8(text, screen.cells[row - 1][column - 1]);
    return text;
}
