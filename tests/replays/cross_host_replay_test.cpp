// SPDX-License-Identifier: GPL-2.0-or-later
// One game, every host, the same: each replay of this directory (recorded by playing the real
// game) played on the test host, in the terminal (tmux) and in the window (Xvfb) shows the same
// screen at each round's end and at its end, cells and colours (the window by its pixels against
// the VGA raster), and plays the same tones. A round's end is seen as the last screen of the replay
// cut right after that round. A difference names the host, the replay, the time and the cell.
//
// Each host is a row of the table below; a host added to the game adds its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fresh_game.h"
#include "replay_test_support.h"
#include "hosts/headless/headless_host.h"
#include "platform/language.h"
#include "hosts/vga/raster.h"
#include "platform/replay.h"
#include "platform/replay_file.h"
#include "hosts/terminal/glyphs.h"
#include "platform/utf8.h"
#include "platform/video.h"
#include "screen_cell_match.h"
#include "shell/game.h"
#include "temp_directory.h"
#include "texts/game_texts.h"
#include "tests/window/vga_reference.h"
#include "tests/window/x_display.h"
#include "tmux_harness.h"

namespace {

using Cells = std::array<VideoCell, videoRows * videoColumns>;

// A moment to compare: the replay cut after a round (or whole), and what that moment is called.
struct Moment {
    std::string name;  // "round 2, at 8450 ms"
    std::string text;
};

std::vector<Moment> momentsOf(const std::string& text) {
    std::vector<Moment> moments;
    std::uint32_t lastTime = 0;
    ReplayOrError whole = readReplay(text);
    if (whole.replay && !whole.replay->events.empty()) lastTime = whole.replay->events.back().time;
    for (std::size_t at = text.find("\nround "); at != std::string::npos; at = text.find("\nround ", at + 1)) {
        std::string cut = cutAtRound(text, at);
        ReplayOrError read = readReplay(cut);
        std::uint32_t time = 0;
        for (const ReplayEvent& event : read.replay->events)
            if (event.kind != ReplayEvent::Kind::roundEnd) time = event.time;
        std::string round = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
        moments.push_back({round + ", at " + std::to_string(time) + " ms", cut});
    }
    moments.push_back({"the end, at " + std::to_string(lastTime) + " ms", text});
    return moments;
}

// --- the test host: what the others are compared with ---

struct Played {
    Cells cells;
    std::string tones;  // "time hz" lines, as KESTROM_TONE_LOG writes them
};

// The help beside the real game, as the real hosts find it.
struct HelpOfTheGame {
    std::string previousPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    HelpOfTheGame() { ::setenv("PATH", std::filesystem::path(kestromBinary()).parent_path().c_str(), 1); }
    ~HelpOfTheGame() { ::setenv("PATH", previousPath.c_str(), 1); }
};

Played playOnTheTestHost(const std::string& text) {
    HelpOfTheGame help;
    resetGame();
    ReplayOrError read = readReplay(text);
    EXPECT_TRUE(read.replay) << read.error;
    startPlayback(*read.replay, replayAsFastAsPossible);
    useCatalogues(BUILD_LOCALE_DIRECTORY);
    chooseLanguage(read.replay->language);
    lookUpGameTexts();
    runProgram(runGame);
    Played played;
    const VideoPage& page = shownScreen().page;
    for (int row = 0; row < videoRows; ++row)
        for (int column = 0; column < videoColumns; ++column) played.cells[row * videoColumns + column] = page.cells[row][column];
    for (const ToneEvent& tone : toneLog()) played.tones += std::to_string(tone.time) + " " + std::to_string(tone.hz) + "\n";
    forgetLanguageChoice();
    resetGame();
    return played;
}

std::string where(int index) {
    return "cell (" + std::to_string(index % videoColumns + 1) + "," + std::to_string(index / videoColumns + 1) + ")";
}

// --- the real hosts: each shows a moment, and plays a whole replay into its tone log ---

struct Showing {
    std::string difference;  // "" when the host showed the expected screen
    std::string tones;       // its tone log, when asked for
};

std::string glyphOf(std::uint8_t code) {
    std::string glyph;
    appendUtf8(glyph, static_cast<char32_t>(glyphFor(code)));
    return glyph;
}

std::string terminalDifference(const std::vector<std::vector<ScreenCell>>& screen, const Cells& expected) {
    if (screen.size() < videoRows || screen[0].size() < videoColumns) return "no whole screen";
    for (int index = 0; index < videoRows * videoColumns; ++index) {
        VideoCell cell = expected[index];
        std::string glyph = glyphOf(cell.character);
        int foreground = cell.attribute & 15, background = (cell.attribute >> 4) & 7;
        const ScreenCell& shown = screen[index / videoColumns][index % videoColumns];
        if (!cellShows(shown, glyph, foreground, background, (cell.attribute & 0x80) != 0))
            return where(index) + " shows " + cellInWords(shown.glyph, shown.foreground, shown.background) +
                   ", the test host " + cellInWords(glyph, foreground, background);
    }
    return "";
}

// The replay in a file of the directory, and the arguments that play it as fast as it goes.
std::vector<std::string> replayArguments(const TempDirectory& files, const std::string& text) {
    return {"--replay", files.file("played.replay", text), "--speed", "max"};
}

// The first line of the tone logs that differs, with its time, in words; "" when they agree.
std::string toneDifference(const std::string& shown, const std::string& expected) {
    std::size_t at = 0;
    while (at < shown.size() && at < expected.size() && shown[at] == expected[at]) ++at;
    if (at == shown.size() && at == expected.size()) return "";
    std::size_t line = shown.rfind('\n', at == 0 ? 0 : at - 1);
    line = line == std::string::npos || at == 0 ? 0 : line + 1;
    auto lineAt = [line](const std::string& log) {
        return line < log.size() ? "\"" + log.substr(line, log.find('\n', line) - line) + "\"" : std::string("nothing");
    };
    return "the tone " + lineAt(shown) + " (ms hz) where the test host plays " + lineAt(expected);
}

// What went wrong at the end of a replay: an exit but 0, or a file written where the game played.
std::string endingProblem(std::optional<int> exit, const std::string& directory) {
    if (exit != 0) return "; the replay ended with " + (exit ? std::to_string(*exit) : std::string("no exit"));
    if (!std::filesystem::is_empty(directory)) return "; the replay wrote a file";
    return "";
}

// The tones compared are all in the log (it is written as they come), or none are compared: the
// screen of a round's end stands before the sound that follows it has been played.
bool tonesHeard(const std::string& toneLog, const std::string* expectedTones) {
    return expectedTones == nullptr || readWhole(toneLog) == *expectedTones;
}

Showing showInTheTerminal(const std::string& text, const Played& expected, const std::string* expectedTones) {
    TempDirectory files;
    std::string toneLog = files / "tones";
    TmuxGame game({"KESTROM_TONE_LOG=" + toneLog}, replayArguments(files, text));
    std::string difference = "nothing shown";
    game.waitFor([&] {
        difference = terminalDifference(game.screenCells(), expected.cells);
        return difference.empty() && tonesHeard(toneLog, expectedTones);
    }, 20s);
    game.sendKeys("q");  // leaves the replay's last screen
    std::optional<int> exit = game.waitForExit();
    return {difference + endingProblem(exit, game.directory()), readWhole(toneLog)};
}

Picture rasterOf(const Cells& cells, bool blinkShown) {
    auto page = std::make_unique<VideoPage>();
    for (int index = 0; index < videoRows * videoColumns; ++index) page->cells[index / videoColumns][index % videoColumns] = cells[index];
    Picture picture{rasterWidth, rasterHeight, std::vector<std::uint8_t>(rasterBytes)};
    rasterizePage(*page, screenFont(), blinkShown, std::span<std::uint8_t, rasterBytes>(picture.rgb.data(), rasterBytes));
    return picture;
}

Showing showInTheWindow(const std::string& text, const Played& expected, const std::string* expectedTones) {
    static XDisplay display(1024, 768);  // room for scale 1 alone
    TempDirectory files;
    std::string toneLog = files / "tones";
    WindowGame game(display, {"KESTROM_TONE_LOG=" + toneLog}, replayArguments(files, text));
    Picture shown = rasterOf(expected.cells, true), hidden = rasterOf(expected.cells, false), shot;
    std::string difference;
    bool pixelsAgree = false;
    if (!game.waitForWindow()) {
        difference = "no window";
    } else if (!eventually([&] {
                   shot = game.capture();
                   pixelsAgree = shot == shown || shot == hidden;
                   return pixelsAgree && tonesHeard(toneLog, expectedTones);
               }, 20s) && !pixelsAgree) {
        difference = "its pixels " + firstDifference(shot, shown) + " from the raster: " + keepPicture(shot, "replay-shown") +
                     " against " + keepPicture(shown, "replay-expected");
    }
    game.focus();
    game.keys({"q"});
    std::optional<int> exit = game.exitCode();
    std::string said = game.standardOutput() + game.standardError();
    std::filesystem::remove(game.directory() + "/stdout");  // the harness's own
    std::filesystem::remove(game.directory() + "/stderr");
    std::string problem = endingProblem(exit, game.directory());
    return {difference + problem + (problem.empty() || said.empty() ? "" : " (it said: " + said + ")"), readWhole(toneLog)};
}

struct Host {
    const char* name;
    // Plays the replay; waits for the expected tones too when given.
    Showing (*show)(const std::string& replayText, const Played& expected, const std::string* expectedTones);
};

const Host hosts[] = {
    {"terminal", showInTheTerminal},
    {"window", showInTheWindow},
};

// --- the corpus ---

// Every replay below the corpus's folder (those recorded on the page among them), by its path
// there without ".replay".
std::vector<std::string> corpus() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(REPLAY_DIRECTORY)) {
        if (entry.path().extension() != ".replay") continue;
        std::filesystem::path name = std::filesystem::relative(entry.path(), REPLAY_DIRECTORY);
        names.push_back(name.replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Case {
    std::string host;
    std::string replay;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.host << ", " << c.replay; }

class OneGameEveryHost : public ::testing::TestWithParam<Case> {};

TEST(ReplayCorpus, HoldsReplaysThisGameReadsEachEndedOrCutAtARound) {
    std::vector<std::string> names = corpus();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        ReplayOrError read = readReplay(readWhole(std::string(REPLAY_DIRECTORY) + "/" + name + ".replay"));
        EXPECT_TRUE(read.replay) << name << ": " << read.error;
    }
}

TEST_P(OneGameEveryHost, ShowsTheScreenOfEveryRoundsEndAndTheEndAndPlaysTheTonesOfTheTestHost) {
    const Host& host = *std::find_if(std::begin(hosts), std::end(hosts), [&](const Host& h) { return GetParam().host == h.name; });
    std::setlocale(LC_CTYPE, "C.UTF-8");
    prepareGlyphs();  // the glyphs the terminal chooses in the pane's locale
    std::string text = readWhole(std::string(REPLAY_DIRECTORY) + "/" + GetParam().replay + ".replay");
    for (const Moment& moment : momentsOf(text)) {
        Played expected = playOnTheTestHost(moment.text);
        bool whole = moment.text == text;  // its tones are compared
        Showing shown = host.show(moment.text, expected, whole ? &expected.tones : nullptr);
        EXPECT_EQ(shown.difference, "") << host.name << ", replay " << GetParam().replay << ", " << moment.name << ": "
                                        << shown.difference;
        if (whole) {
            EXPECT_EQ(toneDifference(shown.tones, expected.tones), "") << host.name << ", replay " << GetParam().replay;
        }
    }
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Host& host : hosts)
        for (const std::string& replay : corpus()) all.push_back({host.name, replay});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Corpus, OneGameEveryHost, ::testing::ValuesIn(cases()), [](const auto& info) {
    std::string name = info.param.host + "_" + info.param.replay;
    std::replace(name.begin(), name.end(), '-', '_');
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
});

}  // namespace
