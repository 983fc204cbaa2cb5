// SPDX-License-Identifier: GPL-2.0-or-later
// Saving the game to a ".sav" file and loading one. The file is two lines of three-digit decimal
// fields: the sixteen character codes of playerName, CR LF, then the purse's decimal digits (seven
// at least, with leading zeros), each raised by moneyDigitOffset; no line end after the last field.
// A file that cannot be written or read, and a name the save cannot take, are reported on the
// message line and the game goes on unchanged.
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

// A saved game is 80 bytes at most (a ten-digit purse); a file that goes on far beyond that, with
// blanks between its fields or whatever else, is no saved game, and the load stops reading it.
constexpr std::uint64_t savedGameByteLimit = 512;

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

// The save writes into the current directory only, so a name may not hold a directory.
bool isSaveName(std::string_view name) { return !hasControlCode(name) && name.find('/') == std::string_view::npos; }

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
    std::uint8_t moneyCodes[std::numeric_limits<std::int32_t>::digits10 + 1] = {};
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

// The money line's decoded values, one after the other, make one decimal number. Leading zeros are
// dropped and a text already too long for 32 bits grows no further.
void appendMoneyDigits(std::string& moneyText, std::uint8_t digit) {
    constexpr std::size_t tooLongForInt32 = 11;
    if (moneyText.size() < tooLongForInt32) moneyText += std::to_string(digit);
    moneyText.erase(0, std::min(moneyText.find_first_not_of('0'), moneyText.size()));
}

// Reads the name and the purse; playerName and money change only when the whole read succeeds
// within savedGameByteLimit.
// A name line of fewer than sixteen fields replaces only the first positions; fields beyond the
// sixteenth have no position and are read past.
int readSavedGame(const std::string& path) {
    std::uint8_t name[playerNameLength];
    std::copy(std::begin(gameState.playerName), std::end(gameState.playerName), name);
    std::string moneyText;
    int error = withReportedErrors(gameState.dataFile, [&](TextFile& file) {
        openRead(file, path, savedGameByteLimit);
        int position = 0;
        do {
            gameState.fieldText.assign(readField(file, 3));
            std::uint8_t code = static_cast<std::uint8_t>(decimalValue(gameState.fieldText));  // its low 8 bits
            if (position < playerNameLength) name[position] = code;
            ++position;
        } while (!seekLineEnd(file));
        skipLine(file);
        do {
            gameState.fieldText.assign(readField(file, 3));
            std::uint8_t digit = static_cast<std::uint8_t>(decimalValue(gameState.fieldText) - moneyDigitOffset);
            appendMoneyDigits(moneyText, digit);
        } while (!seekLineEnd(file));
        closeFile(file);
    });
    if (error == 0) {
        std::copy(std::begin(name), std::end(name), gameState.playerName);
        gameState.money = decimalValue(moneyText);
    }
    return error;
}

// The question before a save overwrites a file of the same name; true for any answer but "0".
bool overwriteConfirmed() {
    writeMessage(gameState.fileName, existsText);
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
            showMessage(gameState.fileName, invalidNameText);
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
