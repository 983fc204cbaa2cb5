// SPDX-License-Identifier: GPL-2.0-or-later
// Saving the game to a ".sav" file and loading one. The file is two lines of three-digit decimal
// fields: the sixteen character codes of playerName, CR LF, then the purse's decimal digits (seven
// to ten, with leading zeros), each raised by moneyDigitOffset; no line end after the last field.
// A file that cannot be written or read, a file that is not of that form (LF line ends, a line end
// or an end-of-text mark after the purse aside), and a name the save cannot take, are reported on
// the message line and the game goes on unchanged.
#include "commands/saved_games.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "cabinet/cabinet.h"
#include "cabinet/labels.h"
#include "cabinet/name_writer.h"
#include "cabinet/places.h"
#include "cabinet/purse_lines.h"
#include "commands/bet_line.h"
#include "commands/decimal_value.h"
#include "commands/file_name_prompt.h"
#include "console/colours.h"
#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/environment.h"
#include "platform/keyboard.h"
#include "platform/text_file.h"
#include "texts/game_texts.h"

namespace {

// Added to each digit of the purse when it is saved and taken off when it is loaded (modulo 256):
// a digit is stored as its character code. Saved files depend on this value; never change it.
constexpr std::uint8_t moneyDigitOffset = 48;

constexpr std::size_t leastMoneyDigits = 7;
constexpr std::size_t mostMoneyDigits = std::numeric_limits<std::int32_t>::digits10 + 1;

// A saved game is 84 bytes at most (a ten-digit purse, CR LF and code 26 after it); a larger file
// is no saved game, and the load does not read it.
constexpr std::uint64_t savedGameByteLimit = 512;
constexpr int notASavedGame = 100;  // the run-time error of a read that found no saved game

constexpr std::string_view savedGameExtension = ".sav";
constexpr GameText existsText = " - существует...     "_text;
constexpr GameText notFoundText = " - не найден."_text;
constexpr GameText writeErrorText = " - ошибка записи."_text;
constexpr GameText readErrorText = " - ошибка чтения."_text;
constexpr GameText invalidNameText = " - недопустимое имя."_text;
static_assert(existsText.russianCells() == 21 && notFoundText.russianCells() == 13);

constexpr std::uint16_t questionDelayMs = 3000;
constexpr std::uint16_t messageDelayMs = 2000;

// The name, then the text, alone on the message line: what would run past the line's last column,
// over the message box's frame, is left out.
void writeMessage(std::string_view name, std::string_view text) {
    blankMessageLine();
    gotoPlace(messageLine);
    writeName(name);
    writeText(text.substr(0, messageBoxBlankLine.size() - std::min(name.size(), messageBoxBlankLine.size())));
}

// The message in yellow for two seconds; the line is blank afterwards.
void showMessage(std::string_view name, std::string_view text) {
    pageTextColor(yellow);
    writeMessage(name, text);
    delayMs(messageDelayMs);
    blankMessageLine();
}

bool hasControlCode(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return isControlCode(static_cast<std::uint8_t>(c)); });
}

// The save writes into the current directory only, so a name may not hold a directory; an empty
// name would make the hidden file ".sav".
bool isSaveName(std::string_view name) {
    return !name.empty() && !hasControlCode(name) && name.find('/') == std::string_view::npos;
}

// The file's name on this system: the typed code page 866 name in UTF-8.
std::string hostFileName() { return cp866ToUtf8(gameState.fileName); }

void writeField(TextFile& file, std::uint8_t code) {
    const char digits[3] = {static_cast<char>('0' + code / 100), static_cast<char>('0' + code / 10 % 10),
                            static_cast<char>('0' + code % 10)};
    writeText(file, {digits, 3});
}

int writeSavedGame(const std::string& path) {
    // The purse is never negative here: the round ends the game below zero and a load reads digits.
    std::string moneyText = std::to_string(gameState.money);
    if (moneyText.size() < leastMoneyDigits) moneyText.insert(0, leastMoneyDigits - moneyText.size(), '0');
    // A purse beyond seven digits is saved whole, one field per digit.
    std::uint8_t moneyCodes[mostMoneyDigits] = {};
    for (std::size_t k = 0; k < moneyText.size(); ++k)
        moneyCodes[k] = static_cast<std::uint8_t>(moneyText[k] - '0' + moneyDigitOffset);
    return withReportedErrors(gameState.dataFile, [&](TextFile& file) {
        openWrite(file, path);
        for (std::uint8_t code : gameState.playerName) writeField(file, code);
        writeLine(file);
        for (std::size_t k = 0; k < moneyText.size(); ++k) writeField(file, moneyCodes[k]);
        closeFile(file);
    });
}

// The next field, kept in fieldText, as its value when it is three digits; -1 for anything else.
int readThreeDigits(TextFile& file) {
    gameState.fieldText.assign(readField(file, 3));
    std::string_view field = gameState.fieldText.view();
    bool digits =
        field.size() == 3 && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? decimalValue(field) : -1;
}

// True at a line end, the read then past it; false anywhere else, the end of the text included.
bool passLineEnd(TextFile& file) {
    if (!readField(file, 1).empty() || atFileEnd(file)) return false;
    skipLine(file);
    return true;
}

// Line 1: sixteen character codes, then the line end.
bool readNameLine(TextFile& file, std::uint8_t (&name)[playerNameLength]) {
    for (std::uint8_t& code : name) {
        int value = readThreeDigits(file);
        if (value < 0 || value > 255) return false;
        code = static_cast<std::uint8_t>(value);
    }
    return passLineEnd(file);
}

// Line 2: the purse's coded digits, seven to ten of them making a 32-bit number, then the end of
// the file (after a line end or an end-of-text mark, as an editor may leave them).
bool readMoneyLine(TextFile& file, std::int32_t& money) {
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (int code; (code = readThreeDigits(file)) >= 0; ++digits) {
        int digit = code - moneyDigitOffset;
        if (digit < 0 || digit > 9 || digits == mostMoneyDigits) return false;
        value = value * 10 + digit;
    }
    if (!gameState.fieldText.empty() || digits < leastMoneyDigits || value > std::numeric_limits<std::int32_t>::max())
        return false;
    skipLine(file);
    money = static_cast<std::int32_t>(value);
    return atFileEnd(file);
}

// Reads the name and the purse; playerName and money change only when the file is a whole saved
// game, read within savedGameByteLimit. Gives the run-time error number of the failure, 0 for none.
int readSavedGame(const std::string& path) {
    std::uint8_t name[playerNameLength];
    std::int32_t money = 0;
    bool savedGame = false;
    int error = withReportedErrors(gameState.dataFile, [&](TextFile& file) {
        openRead(file, path, savedGameByteLimit);
        savedGame = readNameLine(file, name) && readMoneyLine(file, money);
        closeFile(file);
    });
    if (error == 0 && !savedGame) error = notASavedGame;
    if (error == 0) {
        std::copy(std::begin(name), std::end(name), gameState.playerName);
        gameState.money = money;
    }
    return error;
}

// A host path as the message line shows it, in code page 866 ("?" for what it lacks), its end
// alone when it is longer than room.
std::string shownPath(const std::string& path, std::size_t room) {
    std::string shown;
    for (std::size_t pos = 0; pos < path.size();) {
        int code = unicodeToCp866(decodeUtf8(path, pos));
        shown += code < 0 ? '?' : static_cast<char>(code);
    }
    constexpr std::string_view cut = "...";
    return shown.size() <= room ? shown : std::string(cut) + shown.substr(shown.size() - (room - cut.size()));
}

// The name the overwrite question names: the typed file's, or, when it is a symbolic link, the
// file the save will replace, as much of it as leaves " - существует" on the line.
std::string replacedName() {
    std::string typed = hostFileName();
    std::string replaced = replacedFile(typed);
    if (replaced.empty() || replaced == typed) return std::string(gameState.fileName.view());
    constexpr std::size_t existsWordCells = 13;
    return shownPath(replaced, messageBoxBlankLine.size() - existsWordCells);
}

// The question before a save overwrites a file of the same name; true for any answer but "0".
bool overwriteConfirmed() {
    writeMessage(replacedName(), existsText);
    delayMs(questionDelayMs);
    blankMessageLine();  // the question is shorter than the message of a long name
    writeTextAt(messageLine, overwriteQuestion);
    gameState.lastKey = readKey();
    return gameState.lastKey != '0';
}

// After a load or a missing file alike: the name line, the purse and an empty stake field, the
// cursor at its start.
void redrawAfterLoad() {
    pageTextColor(yellow);
    writeTextAt(nameLine, messageBoxBlankLine);
    writeTextAt(namePromptPlace, namePrompt);
    writePlayerName();
    blankMessageLine();
    pageTextColor(lightGreen);
    drawMoneyLine();
    drawStakeLine();
    gameState.betText.clear();
}

// Asks for the name to save under until one is taken; false when the save is called off (Esc, or
// a name the save cannot take, reported on the message line).
bool chooseSaveFile() {
    for (;;) {
        promptFileName();
        if (gameState.lastKey == keyEscape) return false;
        if (!isSaveName(gameState.fileName)) {
            // An empty name is reported as the file it would have made.
            showMessage(gameState.fileName.empty() ? savedGameExtension : gameState.fileName.view(), invalidNameText);
            return false;
        }
        gameState.fileName.push(savedGameExtension);
        // Only decides whether to ask: the file is always written in the current directory.
        gameState.foundPath = searchFile(hostFileName(), getEnvironment("PATH"));
        if (gameState.foundPath.empty() || overwriteConfirmed()) return true;
    }
}

// Asks for the name to load; false when the load is called off. The name may lead into a directory.
bool chooseLoadFile() {
    promptFileName();
    if (gameState.lastKey == keyEscape) return false;
    if (hasControlCode(gameState.fileName)) {
        showMessage(gameState.fileName, invalidNameText);
        return false;
    }
    gameState.fileName.push(savedGameExtension);
    return true;
}

}  // namespace

void saveGame() {
    saveBetLinePosition();
    if (chooseSaveFile()) {
        if (writeSavedGame(hostFileName()) != 0) {
            showMessage(gameState.fileName, writeErrorText);
        } else {
            blankMessageLine();  // no message confirms a save
        }
    }
    returnToBetLine();
}

void loadGame() {
    saveBetLinePosition();
    if (!chooseLoadFile()) {
        returnToBetLine();
        return;
    }
    gameState.foundPath = searchFile(hostFileName(), "");
    if (gameState.foundPath.empty()) {
        showMessage(gameState.fileName, notFoundText);
    } else if (readSavedGame(gameState.foundPath) != 0) {
        showMessage(gameState.fileName, readErrorText);
        returnToBetLine();  // the name, the purse and the stake as they were
        return;
    }
    redrawAfterLoad();
}
