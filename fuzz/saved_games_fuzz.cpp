// SPDX-License-Identifier: GPL-2.0-or-later
// The saved-game load over any file, served from the bet line as F3 serves it, on the headless
// host with a real file in a private current directory. Every load ends; the name and the purse
// become what the file's fields say (positions the name line does not reach keep their
// characters, the purse is 0 when its digits make no 32-bit number, and never negative); the
// file is left as it was; only the message line, the name line, the money line and the stake
// line change on the screen, the message line blank again, the loaded name shown on the name
// line; the cursor waits at the start of an empty stake field in light green, and the bet line
// then takes a stake. A file the load would have to read beyond 512 bytes changes nothing but
// the message line, and the stake typed before goes on. A game saved and loaded back is the
// game that was saved.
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
#include <vector>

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

bool endsLine(std::string_view text, std::size_t at) { return at >= text.size() || text[at] == 13 || text[at] == 26; }

// The fields of the line that starts at `at`: up to three characters each, blanks and control
// codes (up to 32) between them passed over, the line ending at 13, 26 or the end. Leaves `at`
// where the line ends.
std::vector<std::string_view> lineFields(std::string_view text, std::size_t& at) {
    std::vector<std::string_view> fields;
    do {
        std::size_t start = at;
        while (at - start < 3 && !endsLine(text, at)) ++at;
        fields.push_back(text.substr(start, at - start));
        while (!endsLine(text, at) && static_cast<std::uint8_t>(text[at]) <= 32) ++at;
    } while (!endsLine(text, at));
    return fields;
}

// From a line's end to the start of the next line: past 13 and a 10 right after it.
void passLineEnd(std::string_view text, std::size_t& at) {
    if (at < text.size() && text[at] == 13) {
        ++at;
        if (at < text.size() && text[at] == 10) ++at;
    }
}

// Leading blanks, an optional sign and digits; anything else, or nothing, gives 0.
int fieldValue(std::string_view field) {
    std::size_t at = field.find_first_not_of(' ');
    if (at == std::string_view::npos) return 0;
    int sign = field[at] == '-' ? -1 : 1;
    if (field[at] == '-' || field[at] == '+') ++at;
    if (at == field.size()) return 0;
    int value = 0;
    for (; at < field.size(); ++at) {
        if (field[at] < '0' || field[at] > '9') return 0;
        value = value * 10 + field[at] - '0';
    }
    return sign * value;
}

struct Expected {
    std::uint8_t name[playerNameLength];
    std::int32_t money;
    bool refused = false;  // the file is longer than a load reads: nothing changes
};

Expected expectedLoad(std::string_view contents) {
    Expected expected{};
    std::copy(std::begin(startName), std::end(startName), expected.name);
    std::size_t at = 0;
    std::vector<std::string_view> nameFields = lineFields(contents, at);
    passLineEnd(contents, at);
    std::vector<std::string_view> moneyFields = lineFields(contents, at);
    // The load looks at every byte up to where the money line ends, and at none beyond.
    if (at >= savedGameByteLimit && contents.size() > savedGameByteLimit) {
        expected.money = startMoney;
        expected.refused = true;
        return expected;
    }
    for (std::size_t k = 0; k < nameFields.size() && k < playerNameLength; ++k)
        expected.name[k] = static_cast<std::uint8_t>(fieldValue(nameFields[k]));
    // The decoded digits, one after the other, make one decimal number of any length.
    std::string digits;
    for (std::string_view field : moneyFields)
        digits += std::to_string(static_cast<std::uint8_t>(fieldValue(field) - moneyDigitOffset));
    digits.erase(0, digits.find_first_not_of('0'));
    expected.money = digits.size() <= 10 && std::stoll("0" + digits) <= INT32_MAX ? std::stoi("0" + digits) : 0;
    return expected;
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

// F3 on the bet line of G.sav; the checks of a finished load, then a stake of 5.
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

    scriptText("5");
    scriptEnter();
    end = runProgram([] { enterBet({}); });
    require(end.code == -1 && !end.scriptExhausted && gameState.bet == (expected.refused ? 125 : 5),
            "the bet line takes a stake after a load");
}

void writeFile(const std::string& contents) {
    std::ofstream out(savedGame, std::ios::binary | std::ios::trunc);
    out << contents;
    require(static_cast<bool>(out), "the saved game can be written for the load");
}

void loadContents(std::string_view contents) {
    writeFile(std::string(contents));
    prepareBetLine(startName, startMoney);
    loadAndCheck(expectedLoad(contents), std::string(contents));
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

    prepareBetLine(startName, startMoney);
    loadAndCheck(saved, contents);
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
