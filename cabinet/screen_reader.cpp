// SPDX-License-Identifier: GPL-2.0-or-later
#include "cabinet/screen_reader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "cabinet/labels.h"
#include "cabinet/places.h"
#include "console/box_glyphs.h"
#include "console/colours.h"
#include "game_state.h"
#include "platform/cp866.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/look_alikes.h"
#include "platform/screen_reading.h"
#include "platform/video.h"
#include "texts/game_texts.h"

namespace {

// A run of cells on one row.
struct Span {
    Place start;
    int length;
};

constexpr int messageBoxWidth = static_cast<int>(messageBoxBlankLine.size());
constexpr Span messageSpan{messageLine, messageBoxWidth};
constexpr Span nameSpan{nameLine, messageBoxWidth};
constexpr Span winLabelSpan{winLabelPlace, 11};
constexpr Span lossLabelSpan{lossLabelPlace, 11};
constexpr Span winAmountSpan{winAmountLine, 11};
constexpr Span lossAmountSpan{lossAmountLine, 11};
constexpr Span moneySpan{moneyLine, purseBoxRight - moneyLine.x};
constexpr Span stakeLabelSpan{stakeLine, stakeField.x - stakeLine.x};  // the typed stake is left out
constexpr Place purseBoxCorner{purseBoxLeft, 4};                       // the purse box's top left corner

constexpr GameText symbolNames[] = {
    "доллар"_text, "светлое лицо"_text, "тёмное лицо"_text, "червы"_text, "бубны"_text, "трефы"_text, "пики"_text,
};
constexpr GameText answersText = "0 - нет, любая другая клавиша - да"_text;
constexpr GameText gameGoesOnText = "Игра продолжается"_text;
constexpr GameText savedText = " - сохранено."_text;
constexpr GameText loadedText = " - загружено."_text;
constexpr GameText cancelledText = "Отменено."_text;
constexpr GameText soundOnText = "Звук включён"_text;
constexpr GameText soundOffText = "Звук выключен"_text;

constexpr std::uint8_t keyF2 = functionKeyScanCode(2);
constexpr std::uint8_t keyF3 = functionKeyScanCode(3);

const VideoCell& cellAt(int column, int row) { return shownScreen().page.cells[row - 1][column - 1]; }

std::uint8_t foregroundOf(const VideoCell& cell) { return cell.attribute & 0x0F; }
bool blinks(const VideoCell& cell) { return (cell.attribute & 0x80) != 0; }

// A cell a player reads a character in: not in its own background's colour (the exit question
// answered "0" stays in its cells, blue on blue), and no line of the cabinet's frames.
bool readable(const VideoCell& cell) {
    bool hidden = foregroundOf(cell) == ((cell.attribute >> 4) & 0x07);
    bool frame = cell.character >= 176 && cell.character <= 223;
    return !hidden && !frame && cell.character != 0 && cell.character != ' ';
}

// Code page 866 text as a reader takes it: runs of blanks as one, none at the ends, the Latin
// look-alikes of Cyrillic words in Cyrillic, in UTF-8.
std::string spokenForm(std::string_view cp866) {
    std::string words;
    for (char c : cp866) {
        if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
        words += c;
    }
    if (!words.empty() && words.back() == ' ') words.pop_back();
    return cp866ToUtf8(withCyrillicLookAlikes(words));
}

// Whether a readable cell of the span is one the test picks.
template <typename CellTest>
bool anyReadableCell(Span span, CellTest test) {
    for (int column = span.start.x; column < span.start.x + span.length; ++column) {
        const VideoCell& cell = cellAt(column, span.start.y);
        if (readable(cell) && test(cell)) return true;
    }
    return false;
}

bool blinksIn(Span span) { return anyReadableCell(span, blinks); }

std::string textOf(Span span, bool blinkingOnly = false) {
    std::string text;
    for (int column = span.start.x; column < span.start.x + span.length && column <= videoColumns; ++column) {
        const VideoCell& cell = cellAt(column, span.start.y);
        text += readable(cell) && (!blinkingOnly || blinks(cell)) ? static_cast<char>(cell.character) : ' ';
    }
    return spokenForm(text);
}

// A line where a prompt may wait for typed text: while something on it blinks, that alone (the
// prompt, not the name typed behind it, which a player knows).
std::string promptLineText(Span span) { return textOf(span, blinksIn(span)); }

bool lit(Span label) {
    return anyReadableCell(label, [](const VideoCell& cell) { return foregroundOf(cell) == lightGreen; });
}

std::string symbolName(const Symbol& symbol) {
    std::uint8_t code = symbol.empty() ? 0 : static_cast<std::uint8_t>(symbol.view()[0]);
    if (code == '$') return spokenForm(symbolNames[0]);
    if (code >= 1 && code <= 6) return spokenForm(symbolNames[code]);
    return spokenForm(symbol.view());
}

// The lit label with its amount, after the reels' symbols unless left out; empty while neither
// label is lit.
std::string resultText(bool withSymbols = true) {
    bool won = lit(winLabelSpan);
    if (!won && !lit(lossLabelSpan)) return {};
    std::string result =
        textOf(won ? winLabelSpan : lossLabelSpan) + " " + textOf(won ? winAmountSpan : lossAmountSpan);
    if (!withSymbols) return result;
    return symbolName(gameState.reel1) + ", " + symbolName(gameState.reel2) + ", " + symbolName(gameState.reel3) +
           ". " + result;
}

// The help's page, row by row: the upper field while the purse box is not on it.
bool helpShows() { return cellAt(purseBoxCorner.x, purseBoxCorner.y).character != doubleDownAndRight; }

std::string helpText() {
    std::string text;
    for (std::uint8_t row = upperFieldTop; row <= upperFieldBottom; ++row) {
        std::string line = textOf({{upperFieldLeft, row}, upperFieldRight - upperFieldLeft + 1});
        if (line.empty()) continue;
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

// Words joined by a blank, an empty one left out.
std::string joined(const std::string& first, const std::string& second) {
    return first.empty() || second.empty() ? first + second : first + " " + second;
}

std::string purseText() { return joined(textOf(moneySpan), textOf(stakeLabelSpan)); }

// The stake as typed so far: what Enter bets, whatever the screen shows of it.
std::string typedStake() { return spokenForm(gameState.betText.view()); }

bool cabinetShows() { return !helpShows(); }

// A prompt for a name blinks while it waits (the exit question and the game over blink too).
bool blinkingPromptIs(Span span, std::string_view prompt) {
    return blinksIn(span) && textOf(span, true) == spokenForm(prompt);
}

bool asksForTypedText() {
    return blinkingPromptIs(nameSpan, namePrompt) || blinkingPromptIs(messageSpan, fileNamePrompt);
}

struct StatusLine {
    std::string purse, stake, result;
    bool operator==(const StatusLine&) const = default;
};

// What was last read in each place, and of which screen (the video memory's generation).
struct Heard {
    std::string help, message, name, result, purse, stake;
    std::uint8_t fileCommand = 0;  // the key that brought up the file name prompt (F2 or F3)
    int soundEnabled = -1;         // unknown before the first reading
    StatusLine status;
    bool typing = false;
    bool looked = false;
    bool lookedForKey = false;  // this screen was read at a wait for a key, the purse and help too
    std::uint32_t generation = 0;
};
Heard heard;

// Hands the text to the host when it differs from what was read there last; a place that went
// blank is heard again when its text comes back.
void sayWhenNew(std::string& last, std::string now) {
    if (now == last) return;
    last = std::move(now);
    if (!last.empty()) hostReaderText(last);
}

// Nothing to read again on a screen already read (the many short delays of a sound effect).
bool alreadyRead(bool waitingForKey) {
    bool sameScreen = heard.looked && shownScreen().generation == heard.generation;
    if (sameScreen && (heard.lookedForKey || !waitingForKey)) return true;
    heard.lookedForKey = (sameScreen && heard.lookedForKey) || waitingForKey;
    heard.looked = true;
    heard.generation = shownScreen().generation;
    return false;
}

void say(const std::string& text) { hostReaderText(text); }

bool isQuestion(const std::string& message) {
    return message == spokenForm(exitQuestion) || message == spokenForm(overwriteQuestion);
}

// What the player hears of a message: a question with the keys that answer it.
std::string withAnswers(const std::string& message) {
    return isQuestion(message) ? message + " " + spokenForm(answersText) : message;
}

// What the end of a prompt or a question did, when the message line has gone blank after it with
// no message of its own: a file saved or loaded, a prompt left with Esc, a quit declined.
void sayWhatTheAnswerDid(const std::string& before) {
    auto fileDone = [](std::string_view text) {
        return spokenForm(std::string(gameState.fileName.view()) + std::string(text));
    };
    if (before == spokenForm(fileNamePrompt)) {
        if (gameState.lastKey == keyEscape) say(spokenForm(cancelledText));
        else say(fileDone(heard.fileCommand == keyF2 ? savedText : loadedText));
    } else if (before == spokenForm(overwriteQuestion)) {
        say(fileDone(savedText));  // any answer but "0" overwrites
    } else if (before == spokenForm(exitQuestion) && cabinetShows()) {
        say(spokenForm(gameGoesOnText));  // "0": the question vanished, the cabinet stays
    }
}

void readMessageLine() {
    std::string message = promptLineText(messageSpan);
    if (message == heard.message) return;
    std::string before = std::exchange(heard.message, message);
    // At the prompt's first wait the key that asked for it is still the last key read.
    if (message == spokenForm(fileNamePrompt) && (gameState.lastKey == keyF2 || gameState.lastKey == keyF3))
        heard.fileCommand = gameState.lastKey;
    if (!message.empty()) say(withAnswers(message));
    else sayWhatTheAnswerDid(before);
}

// The bet line: the purse and the stake typed so far when it comes up (or the purse changes),
// then each digit typed, and after a Backspace the stake that is left.
void readBetLine() {
    std::string purse = purseText();
    std::string stake = typedStake();
    if (purse != heard.purse) {
        heard.purse = purse;
        heard.stake = stake;
        if (!purse.empty()) say(joined(purse, stake));
        return;
    }
    if (stake == heard.stake) return;
    bool oneMore = stake.size() == heard.stake.size() + 1 && stake.starts_with(heard.stake);
    heard.stake = stake;
    say(oneMore ? stake.substr(stake.size() - 1) : joined(textOf(stakeLabelSpan), stake));
}

void readSoundSwitch() {
    int enabled = gameState.soundEnabled != 0 ? 1 : 0;
    if (heard.soundEnabled >= 0 && enabled != heard.soundEnabled) say(spokenForm(enabled ? soundOnText : soundOffText));
    heard.soundEnabled = enabled;
}

void updateStatusLine() {
    StatusLine now{textOf(moneySpan), joined(textOf(stakeLabelSpan), typedStake()), resultText(false)};
    if (now == heard.status) return;
    heard.status = now;
    hostStatusText(now.purse, now.stake, now.result);
}

void readCabinet(bool waitingForKey) {
    if (alreadyRead(waitingForKey)) return;
    bool help = helpShows();
    if (waitingForKey && help) {
        sayWhenNew(heard.help, helpText());
        heard.purse.clear();  // the bet line is read again once the help is gone
    }
    if (!help) {
        heard.help.clear();
        updateStatusLine();
    }
    readMessageLine();
    sayWhenNew(heard.name, promptLineText(nameSpan));
    std::string result = resultText();
    if (!result.empty() && result != heard.result) heard.purse.clear();  // the purse after it follows
    sayWhenNew(heard.result, std::move(result));
    if (waitingForKey && !help) readBetLine();
    readSoundSwitch();
    bool typing = asksForTypedText();
    if (typing != heard.typing) hostTypingWanted(typing);
    heard.typing = typing;
}

}  // namespace

void startScreenReader() {
    heard = Heard{};
    setScreenReading(readCabinet);
}

void stopScreenReader() {
    heard = Heard{};
    setScreenReading(nullptr);
}
