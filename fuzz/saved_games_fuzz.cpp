// SPDX-License-Identifier: GPL-2.0-or-later
// The saved-game load over any file, served from the bet line as F3 serves it, on the headless
// host with a real file in a private current directory. Every load ends and leaves the file as it
// was. A file of the saved form (sixteen three-digit codes, a line end, seven to ten three-digit
// codes of digits making a 32-bit purse, then at most a line end before the end or code 26; 512
// bytes at most) gives its name and purse: only the message line, the name line, the money line
// and the stake line change on the screen, the message line blank again, the loaded name shown
// on the name line, and the cursor waits at the start of an empty stake field in light green. Any
// other file changes nothing but the message line, blank again. Served by F3 from the bet line,
// the stake typed before goes on after a refusal and is typed afresh after a load. A game saved
// and loaded back is the game that was saved.
//
// Input: a mode byte. Even: the rest is the saved game's contents. Odd: the rest gives the
// sixteen name codes and four bytes of purse (its top bit cleared) to save, then load back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "cabinet/labels.h"
#include "commands/bet_line.h"
#include "commands/saved_games.h"
#include "console/text_page.h"
#include "fuzz_support.h"
#include "game_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "hosts/headless/headless_host.h"
#include "platform/video.h"
#include "private_directory.h"
#include "tests/support/fresh_cabinet.h"

namespace {

constexpr std::uint8_t lightGreenOnBlue = 0x1A;
constexpr std::uint8_t moneyDigitOffset = 48;  // as the save writes the purse: a digit's character code
const char* const savedGame = "G.sav";
const std::uint8_t startName[playerNameLength] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H',
                                                   'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'};
constexpr std::int32_t startMoney = 777;
constexpr std::size_t savedGameByteLimit = 512;  // the most a load reads

std::string readWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A game at its bet line: the cabinet, the name line, the purse, "12" typed as the stake.
void prepareBetLine(const std::uint8_t (&name)[playerNameLength], std::int32_t money) {
    drawBetLineOf({reinterpret_cast<const char*>(name), playerNameLength}, money, "12");
}

// --- what the file says, read straight from its bytes ---

struct Expected {
    std::uint8_t name[playerNameLength];
    std::int32_t money;
    bool refused = false;  // the file is no saved game: nothing changes
};

// The value of the three digits at `at`, moving past them; -1, not moving, when they are not there.
int threeDigitsAt(std::string_view text, std::size_t& at) {
    if (at + 3 > text.size()) return -1;
    int value = 0;
    for (char c : text.substr(at, 3)) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + c - '0';
    }
    at += 3;
    return value;
}

// Past a line end: 13 and a 10 right after it, or 13 or 10 alone. False when there is none.
bool passLineEnd(std::string_view text, std::size_t& at) {
    if (at >= text.size() || (text[at] != 13 && text[at] != 10)) return false;
    if (text[at++] == 13 && at < text.size() && text[at] == 10) ++at;
    return true;
}

Expected expectedLoad(std::string_view contents) {
    Expected unchanged{};
    std::copy(std::begin(startName), std::end(startName), unchanged.name);
    unchanged.money = startMoney;
    unchanged.refused = true;
    if (contents.size() > savedGameByteLimit) return unchanged;
    Expected loaded{};
    std::size_t at = 0;
    for (std::uint8_t& code : loaded.name) {
        int value = threeDigitsAt(contents, at);
        if (value < 0 || value > 255) return unchanged;
        code = static_cast<std::uint8_t>(value);
    }
    if (!passLineEnd(contents, at)) return unchanged;
    std::int64_t purse = 0;
    int digits = 0;
    for (int code; (code = threeDigitsAt(contents, at)) >= 0; ++digits) {
        if (code < moneyDigitOffset || code > moneyDigitOffset + 9) return unchanged;
        purse = purse * 10 + (code - moneyDigitOffset);
        if (purse > INT32_MAX) return unchanged;
    }
    passLineEnd(contents, at);
    if (digits < 7 || digits > 10 || (at < contents.size() && contents[at] != 26)) return unchanged;
    loaded.money = static_cast<std::int32_t>(purse);
    return loaded;
}

// --- the screen ---

struct Screen {
    VideoCell cells[videoRows][videoColumns];
};

Screen snapshot() {
    Screen screen;
    std::copy(&shownScreen().page.cells[0][0], &shownScreen().page.cells[0][0] + videoRows * videoColumns, &screen.cells[0][0]);
    return screen;
}

// The lines a load writes: the message line, the name line, the money line (its digits run on
// to column 52 for the widest purse) and the stake line.
bool loadMayWrite(int column, int row) {
    return (row == 17 && column >= 31 && column <= 60) || (row == 19 && column >= 31 && column <= 60) ||
           (row == 5 && column >= 31 && column <= 52) || (row == 7 && column >= 34 && column <= 48);
}

void checkScreenAfterLoad(const Screen& before, bool refused) {
    for (int row = 1; row <= videoRows; ++row) {
        for (int column = 1; column <= videoColumns; ++column) {
            if (refused ? row == 17 : loadMayWrite(column, row)) continue;
            const VideoCell& was = before.cells[row - 1][column - 1];
            require(characterAt(column, row) == was.character && attributeAt(column, row) == was.attribute,
                    "the load writes only its lines");
        }
    }
    for (int column = 31; column <= 60; ++column) require(characterAt(column, 17) == ' ', "the message line is blank");
    if (refused) return;
    for (int k = 0; k < playerNameLength; ++k) {
        std::uint8_t code = gameState.playerName[k];
        bool control = code == 7 || code == 8 || code == 10 || code == 13;
        require(characterAt(43 + k, 19) == (control ? '?' : code), "the name line shows the name loaded");
    }
    std::string money = std::to_string(gameState.money);
    for (std::size_t k = 0; k < money.size(); ++k)
        require(characterAt(43 + static_cast<int>(k), 5) == static_cast<std::uint8_t>(money[k]), "the money line shows the purse");
    for (std::size_t k = money.size(); k < 7; ++k)
        require(characterAt(43 + static_cast<int>(k), 5) == ' ', "no old digit stays on the money line");
    const PageState& page = pageStates[0];
    require(page.left == 0 && page.top == 0 && page.right == 79 && page.bottom == 24, "the window is the whole screen");
}

// F3 from the bet line, as the game serves it: "12" typed, the load of G.sav, then "5" and Enter.
void loadFromTheBetLine(const Expected& expected) {
    drawBetLineOf({reinterpret_cast<const char*>(startName), playerNameLength}, startMoney, "");
    scriptText("12");
    scriptFunctionKey(3);
    scriptText("G");
    scriptEnter();
    scriptText("5");
    scriptEnter();
    ProgramExit end = runProgram([] { enterBet({}); });
    require(end.code == -1 && !end.scriptExhausted, "the bet line takes a stake after a load");
    require(gameState.bet == (expected.refused ? 125 : 5), "the stake typed before goes on after a refusal, not after a load");
    require(gameState.money == expected.money, "the stake is taken from the purse the load leaves");
}

// F3 on the bet line of G.sav; the checks of a finished load.
void loadAndCheck(const Expected& expected, const std::string& contents) {
    Screen before = snapshot();
    scriptText("G");
    scriptEnter();
    ProgramExit end = runProgram(loadGame);
    require(end.code == -1 && !end.scriptExhausted, "the load ends by itself");
    require(std::equal(std::begin(gameState.playerName), std::end(gameState.playerName), std::begin(expected.name)),
            "the name is what the file says");
    require(gameState.money == expected.money, "the purse is what the file says");
    require(readWhole(savedGame) == contents, "the load leaves the file as it was");
    std::string_view stakeLeft = expected.refused ? "12" : "";
    require(gameState.betText.view() == stakeLeft, "the stake entry starts afresh after a load, goes on after a refusal");
    require(pageWhereX() == 43 + stakeLeft.size() && pageWhereY() == 7, "the cursor waits behind the stake typed");
    require(consoleAttribute() == lightGreenOnBlue, "the stake is typed in light green on blue");
    require(gameState.dataFile.handle == nullptr, "the file is closed");
    checkScreenAfterLoad(before, expected.refused);
}

void writeFile(const std::string& contents) {
    std::ofstream out(savedGame, std::ios::binary | std::ios::trunc);
    out << contents;
    require(static_cast<bool>(out), "the saved game can be written for the load");
}

void loadContents(std::string_view contents) {
    writeFile(std::string(contents));
    prepareBetLine(startName, startMoney);
    Expected expected = expectedLoad(contents);
    loadAndCheck(expected, std::string(contents));
    loadFromTheBetLine(expected);
}

void saveAndLoadBack(FuzzInput& input) {
    Expected saved{};
    for (std::uint8_t& code : saved.name) code = input.next();
    saved.money = static_cast<std::int32_t>(input.next32() & 0x7FFFFFFF);
    prepareBetLine(saved.name, saved.money);
    scriptText("G");
    scriptEnter();
    ProgramExit end = runProgram(saveGame);
    require(end.code == -1 && !end.scriptExhausted, "the save ends by itself");
    std::string contents = readWhole(savedGame);
    require(contents.size() == 50 + 3 * std::max<std::size_t>(7, std::to_string(saved.money).size()),
            "a saved game is the name line, its line end and three digits per purse digit");

    Expected read = expectedLoad(contents);
    require(!read.refused && read.money == saved.money && std::equal(std::begin(read.name), std::end(read.name), std::begin(saved.name)),
            "a saved game is of the saved form, and holds the name and the purse saved");

    prepareBetLine(startName, startMoney);
    loadAndCheck(saved, contents);
    loadFromTheBetLine(saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrivateDirectory directory;
    FuzzInput input{data, size};
    if (input.next() % 2 == 0) {
        loadContents({reinterpret_cast<const char*>(data) + input.position, size - input.position});
    } else {
        saveAndLoadBack(input);
    }
    return 0;
}
