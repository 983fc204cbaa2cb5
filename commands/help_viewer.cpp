// SPDX-License-Identifier: GPL-2.0-or-later
// The help viewer. The help file is a run of three-digit decimal character codes, one per
// character, without rows or pages of its own: the viewer lays it out 75 characters a row
// (columns 3-77) and 10 rows a page (rows 5-14), waits for Enter after each full page and once
// more at the end, then redraws the purse box, the money and stake lines (with the digits typed
// so far) and both emblems.
#include "commands/help_viewer.h"

#include <string_view>

#include "cabinet/cabinet.h"
#include "cabinet/places.h"
#include "cabinet/purse_lines.h"
#include "commands/bet_line.h"
#include "commands/decimal_value.h"
#include "console/colours.h"
#include "console/screen_write.h"
#include "console/text_page.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/installed_directories.h"
#include "platform/text_file.h"
#include "platform/video.h"
#include "texts/game_texts.h"

namespace {

constexpr GameText title = "С П Р А В К А"_text;
constexpr GameText pagePrompt = "Для пpодолжения нажмите ввод"_text;  // Latin "p"
constexpr GameText missingMessage = "Файл < kestrom.hlp > не найден !!!"_text;
constexpr GameText unreadableMessage = "Файл < kestrom.hlp > не читается !!!"_text;
static_assert(title.russianCells() == 13 && pagePrompt.russianCells() == 28 && missingMessage.russianCells() == 34);

constexpr Place titlePlace{33, 4};
constexpr Place promptPlace{26, 15};
constexpr Place noticePlace{23, 10};  // where a missing or unreadable help file is reported
constexpr std::uint8_t firstColumn = 3;
constexpr std::uint8_t lastColumn = 77;
constexpr std::uint8_t firstRow = 5;
constexpr std::uint8_t rowBelowPage = 15;

// A freshly blanked page: the title in light green, then white for the text and the messages.
void showTitle() {
    clearUpperField(lightGreen);
    writeTextAt(titlePlace, title);
    pageTextColor(white);
}

// The prompt, then the wait for Enter; what is typed meanwhile is echoed behind the prompt, up to
// the upper field's last column, clear of the cabinet's frame.
void waitAtPrompt() {
    pageTextColor(lightMagenta);
    writeTextAt(promptPlace, pagePrompt);
    readConsoleLine(upperFieldRight + 1 - pageWhereX());
}

// The current directory, then PATH, then the fallback directories.
std::string findHelpFile(std::string_view name, const std::vector<std::string>& fallbackDirectories) {
    std::string found = searchFile(name, getEnvironment("PATH"));
    for (const std::string& directory : fallbackDirectories) {
        if (!found.empty()) break;
        if (!directory.empty()) found = searchFile(directory + "/" + std::string(name), "");
    }
    return found;
}

// The help of the chosen language, else the Russian help.
std::string findHelpFile(const std::vector<std::string>& fallbackDirectories) {
    std::string found = findHelpFile(helpFileName(), fallbackDirectories);
    return found.empty() ? findHelpFile(russianHelpFileName, fallbackDirectories) : found;
}

// The most line ends passed over while looking for one field: more are no help text.
constexpr int lineEndsPassedAtMost = 80;

// The next field of up to three characters, empty at the end of the text. A line end is no part
// of the format: it is passed over, also inside a field, so a file broken into lines reads as the
// run of fields it holds and line ends at its end add nothing. False when the field is not found
// within lineEndsPassedAtMost line ends.
bool readHelpField(TextFile& file, ShortString<3>& field) {
    field.clear();
    for (int lineEnds = 0; lineEnds <= lineEndsPassedAtMost; ++lineEnds) {
        field.push(readField(file, static_cast<std::uint8_t>(3 - field.size())).view());
        if (field.size() == 3 || atFileEnd(file)) return true;
        skipLine(file);  // the read stopped before a line end (13 10, 13 or 10)
    }
    return false;
}

// The character's glyph at (column, row), the cursor one column on. The codes the console takes
// as controls (bell, backspace, line feed, carriage return) go straight into their cell, so that
// every field of the file fills exactly one cell of the page.
void writeGlyphAt(std::uint8_t column, std::uint8_t row, std::uint8_t code) {
    if (isConsoleControl(code)) {
        videoPutCell(0, row - 1, column - 1, code, consoleAttribute());
        pageGotoXY(column + 1, row);
    } else {
        writeCharAt(column, row, code);
    }
}

// Shows the fields page by page; false when the file holds something other than help text.
// Every field is read before the one before it is shown, so that line ends before the end of
// the text cannot start a field (or a page) of their own.
bool pageThrough(TextFile& file) {
    std::uint8_t helpColumn = firstColumn;
    std::uint8_t helpRow = firstRow;
    ShortString<3> next;
    if (!readHelpField(file, next)) return false;
    do {
        gameState.fieldText = next;
        writeGlyphAt(helpColumn, helpRow, static_cast<std::uint8_t>(decimalValue(gameState.fieldText.view()) & 0xFF));
        ++helpColumn;
        if (pageWhereX() == lastColumn + 1) {
            ++helpRow;
            helpColumn = firstColumn;
        }
        if (helpRow == rowBelowPage) {
            helpRow = firstRow;
            helpColumn = firstColumn;
            waitAtPrompt();
            showTitle();
        }
        if (!readHelpField(file, next)) return false;
    } while (!next.empty());
    return true;
}

// Some 7000 pages of fields, far beyond any help; a larger file is refused before its first page
// (a sparse file of gigabytes would page millions of blank pages, with no way out but Ctrl-C).
constexpr std::uint64_t helpFileByteLimit = 16 << 20;

// Shows the help file found; false when it could not be opened or read to its end.
bool showHelpFile() {
    bool helpText = false;
    int error = withReportedErrors(gameState.dataFile, [&](TextFile& file) {
        openRead(file, gameState.foundPath, helpFileByteLimit);
        if (file.error == 0) helpText = pageThrough(file);
        closeFile(file);
    });
    return error == 0 && helpText;
}

void restoreUpperField() {
    clearUpperField(lightCyan);
    drawPurseBox();
    pageTextColor(lightGreen);
    drawMoneyLine();
    drawStakeLine();
    writeText(gameState.betText.view());  // the digits typed so far still count: show them
    pageTextColor(lightCyan);
    drawEmblem(leftEmblemDx, emblemsDy);
    drawEmblem(rightEmblemDx, emblemsDy);
}

}  // namespace

void clearUpperField(std::uint8_t colour) {
    pageWindow(upperFieldLeft, upperFieldTop, upperFieldRight, upperFieldBottom);
    pageClearWindow();
    pageWindow(1, 1, 80, 25);
    pageTextColor(colour);
}

void showHelp(const std::vector<std::string>& fallbackDirectories) {
    saveBetLinePosition();
    showTitle();
    gameState.foundPath = findHelpFile(fallbackDirectories);
    if (gameState.foundPath.empty()) {
        writeTextAt(noticePlace, missingMessage);
    } else if (!showHelpFile()) {
        showTitle();
        writeTextAt(noticePlace, unreadableMessage);
    }
    waitAtPrompt();
    restoreUpperField();
    gameState.lastKey = 0;
    returnToBetLine();
}

std::vector<std::string> installedHelpDirectories() {
    std::vector<std::string> directories;
    std::string program = executableDirectory();
    if (!program.empty()) {
        directories.push_back(program);
        directories.push_back(program + "/" + helpDirectoryFromProgram);
    }
    directories.emplace_back(installedHelpDirectory);
    return directories;
}
