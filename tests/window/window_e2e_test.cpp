// SPDX-License-Identifier: GPL-2.0-or-later
// The real kestrom-window on a virtual X display: what it shows, pixel for pixel, against the
// test's own drawing of the golden cabinet in the font file by the VGA rules; the keys typed
// into the window; closing it. A picture that does not match is kept as a PNG file beside the
// build, with the one expected, for looking at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "vga_reference.h"

namespace {

using namespace std::chrono_literals;

const FontGlyphs& font() {
    static const FontGlyphs glyphs = readPsf1Font(KESTROM_FONT_PATH);
    return glyphs;
}

const TextScreen& startCabinet() {
    static const TextScreen screen = readGoldenScreen(CABINET_GOLDEN);
    return screen;
}

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// A blink phase is 230 ms; the captures that look for both take longer on a large screen and
// under the load of make test's side-by-side half (fuzzers, the sanitized build, the browser),
// where 2 s and 3 s have each once seen only one phase.
constexpr auto blinkSeen = std::chrono::seconds(5);

// Captures until the start cabinet has shown in both blink phases, each capture exactly one of the
// two pictures; at the first that is neither, keeps it and fails.
void expectBothPhases(const std::function<Picture()>& capture, const Picture& on, const Picture& off) {
    Picture shot;
    ASSERT_TRUE(eventually([&] { return (shot = capture()) == on || shot == off; }))
        << "the start cabinet never showed, " << firstDifference(shot, on) << ": " << keepPicture(shot, testName() + "-shown") << " against "
        << keepPicture(on, testName() + "-expected");
    bool sawOn = false, sawOff = false;
    auto end = std::chrono::steady_clock::now() + blinkSeen;
    while (!(sawOn && sawOff) && std::chrono::steady_clock::now() < end) {
        shot = capture();
        sawOn = sawOn || shot == on;
        sawOff = sawOff || shot == off;
        ASSERT_TRUE(shot == on || shot == off) << "a frame in neither blink phase, " << firstDifference(shot, on) << ": "
                                               << keepPicture(shot, testName() + "-shown")
                                               << " against " << keepPicture(on, testName() + "-expected-on") << " and "
                                               << keepPicture(off, testName() + "-expected-off");
        std::this_thread::sleep_for(40ms);
    }
    EXPECT_TRUE(sawOn) << "the name prompt never showed";
    EXPECT_TRUE(sawOff) << "the name prompt never blinked off";
}

// The window is the start cabinet at that scale, in cells of that width, in both blink phases.
void expectStartCabinetInBothPhases(WindowGame& game, int scale, int cellWidth = 9) {
    expectBothPhases([&] { return game.capture(); }, drawTextScreen(startCabinet(), font(), false, scale, cellWidth),
                     drawTextScreen(startCabinet(), font(), true, scale, cellWidth));
}

// Every cell of the picture is a glyph of the font in VGA colours: what the row shows, read back.
std::string readRow(const Picture& picture, int row, int first, int count, bool& exact) {
    std::string codes;
    for (int column = first; column < first + count; ++column) {
        std::optional<TextCell> cell = readCell(picture, font(), column, row);
        exact = exact && cell.has_value();
        codes.push_back(cell ? static_cast<char>(cell->code) : '?');
    }
    return codes;
}

// A player's first keys, through the X server: the name Иван typed on a Russian layout, then a
// stake of 50 and Enter, which starts the spin.
void startTheFirstSpinAtScale(const XDisplay& display, WindowGame& game, int scale) {
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    ASSERT_EQ(display.run({"setxkbmap", "-layout", "ru"}), 0);
    game.focus();
    game.type("Иван");
    game.keys({"Return"});
    ASSERT_TRUE(eventually([&] { return showsText(atScaleOne(game.capture(), scale), font(), 32, 19, "Ваше имя : Иван"); }))
        << "the name typed on the Russian layout: " << keepPicture(game.capture(), testName() + "-name");
    game.type("50");
    game.keys({"Return"});
}

void startTheFirstSpin(const XDisplay& display, WindowGame& game) { startTheFirstSpinAtScale(display, game, 1); }

TEST(WindowOnScreen, AtScaleOneTheStartCabinetIsTheVgaPictureInBothBlinkPhases) {
    XDisplay display(1024, 768);  // too small for scale 2
    WindowGame game(display);
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    expectStartCabinetInBothPhases(game, 1);
}

TEST(WindowOnScreen, OnALargerDesktopEveryPixelIsASquareOfTwo) {
    XDisplay display(1600, 900);  // room for scale 2, not 3
    WindowGame game(display);
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    expectStartCabinetInBothPhases(game, 2);
}

// A 640 x 480 desktop has no room for 720 pixels: the VGA's 8-dot screen shows the whole cabinet.
TEST(WindowOnScreen, OnADesktopNarrowerThan720TheWholeCabinetShowsInEightDotCells) {
    XDisplay display(640, 480);
    WindowGame game(display);
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    expectStartCabinetInBothPhases(game, 1, 8);
}

// Without a window manager nothing answers a full-screen request and the window keeps its size:
// the picture stays drawn for the window it is in, whole.
TEST(WindowFullScreen, WithoutAWindowManagerF11AndAltEnterLeaveTheWholeCabinetInTheWindow) {
    struct Case {
        int width, height, cellWidth;
    } cases[] = {{1024, 768, 9}, {640, 480, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        XDisplay display(c.width, c.height);
        WindowGame game(display);
        ASSERT_TRUE(game.waitForWindow()) << game.standardError();
        game.focus();
        for (const char* key : {"F11", "alt+Return", "F11"}) {
            SCOPED_TRACE(key);
            game.keys({key});
            ASSERT_NO_FATAL_FAILURE(expectStartCabinetInBothPhases(game, 1, c.cellWidth));
        }
    }
}

// Given the whole desktop, as a window manager gives it for full screen, the window shows the
// cabinet centred on black at the largest scale that fits, in 8-dot cells where 720 does not.
TEST(WindowFullScreen, GivenTheWholeDesktopTheCabinetIsCentredOnBlack) {
    struct Case {
        int width, height, scale, cellWidth, x, y;
    } cases[] = {{640, 480, 1, 8, 0, 40}, {1024, 768, 1, 9, 152, 184}, {1600, 900, 2, 9, 80, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        XDisplay display(c.width, c.height);
        WindowGame game(display);
        ASSERT_TRUE(game.waitForWindow()) << game.standardError();
        // Resized once the window has drawn its first frame: a resize before it may be undone by the
        // window's own first sizing.
        ASSERT_TRUE(eventually([&] {
            Picture shot = game.capture();
            return std::any_of(shot.rgb.begin(), shot.rgb.end(), [](std::uint8_t value) { return value != 0; });
        })) << "the window drew nothing";
        game.resize(0, 0, c.width, c.height);
        auto screen = [&](bool blinkOff) {
            return onBlackScreen(drawTextScreen(startCabinet(), font(), blinkOff, c.scale, c.cellWidth), c.width, c.height, c.x, c.y);
        };
        expectBothPhases([&] { return game.captureScreen(); }, screen(false), screen(true));
    }
}

bool showsBetLine(const Picture& shot) { return showsText(shot, font(), 34, 7, "Ставка -       "); }

TEST(WindowOnScreen, DuringASpinEveryFrameIsTextModeAndTheReelsMove) {
    XDisplay display(1024, 768);
    WindowGame game(display);
    ASSERT_NO_FATAL_FAILURE(startTheFirstSpin(display, game));
    std::set<std::string> reels;
    auto end = std::chrono::steady_clock::now() + 2500ms;
    while (std::chrono::steady_clock::now() < end) {
        Picture shot = game.capture();
        bool exact = true;
        std::string screen;
        for (int row = 1; row <= 25; ++row) screen += readRow(shot, row, 1, 80, exact);
        ASSERT_TRUE(exact) << "a cell that is no glyph in VGA colours: " << keepPicture(shot, testName() + "-spin");
        reels.insert(screen.substr(8 * 80, 3 * 80));  // rows 9-11: the reel window
        ASSERT_TRUE(showsText(shot, font(), 31, 5, "Ваши деньги-9950")) << keepPicture(shot, testName() + "-purse");
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_GE(reels.size(), 5u) << "the reels did not turn";
}

// After a won round the legend's entry for it blinks: in one phase its glyphs, in the other only
// their background, and nothing else on the screen changes. KESTROM_SEED=1 wins the first round.
TEST(WindowOnScreen, AfterAWinTheLitLegendEntryBlinksToItsBackground) {
    XDisplay display(1024, 768);
    WindowGame game(display, {"KESTROM_SEED=1"});
    ASSERT_NO_FATAL_FAILURE(startTheFirstSpin(display, game));
    Picture first, other;
    ASSERT_TRUE(eventually([&] { return showsBetLine(first = game.capture()); })) << keepPicture(first, testName() + "-round");
    ASSERT_TRUE(eventually([&] { return (other = game.capture()) != first && showsBetLine(other); }, blinkSeen))
        << "nothing blinks (the round lost?): " << keepPicture(first, testName() + "-still");
    int blinking = 0;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            std::optional<TextCell> a = readCell(first, font(), column, row), b = readCell(other, font(), column, row);
            ASSERT_TRUE(a && b) << column << "," << row;
            if (a->code == b->code && a->foreground == b->foreground && a->background == b->background) continue;
            SCOPED_TRACE("the cell at " + std::to_string(column) + "," + std::to_string(row));
            const TextCell& hidden = a->foreground == a->background ? *a : *b;
            const TextCell& shown = a->foreground == a->background ? *b : *a;
            EXPECT_NE(shown.foreground, shown.background) << "neither phase shows the glyph";
            EXPECT_EQ(hidden.background, shown.background) << "the hidden phase is not the cell's background";
            EXPECT_TRUE(row >= 17 && row <= 24 && column < 30) << "a cell outside the legend changed";
            ++blinking;
        }
    }
    EXPECT_GE(blinking, 3) << "a legend entry has at least three glyphs";
    if (HasFailure()) ADD_FAILURE() << "the two phases: " << keepPicture(first, testName() + "-a") << " and " << keepPicture(other, testName() + "-b");
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // pixels, right and bottom excluded
    void add(int x, int y, int width, int height) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x + width), bottom = std::max(bottom, y + height);
    }
    bool holds(int x, int y, int width, int height) const {
        return x >= left && y >= top && x + width <= right && y + height <= bottom;
    }
    int area() const { return (right - left) * (bottom - top); }
};

// The cells whose pixels differ between the two pictures (at scale 1), at the scale given.
Box changedCells(const Picture& a, const Picture& b, int scale) {
    Box box;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            bool differs = false;
            for (int y = row * 16; y < row * 16 + 16 && !differs; ++y) {
                auto from = static_cast<std::ptrdiff_t>(y * a.width + column * 9) * 3;
                differs = !std::equal(a.rgb.begin() + from, a.rgb.begin() + from + 27, b.rgb.begin() + from);
            }
            if (differs) box.add(column * 9 * scale, row * 16 * scale, 9 * scale, 16 * scale);
        }
    }
    return box;
}

// Each present the game made after the first lines of its log, one list of x, y, width, height a present.
std::vector<std::vector<std::array<int, 4>>> presentsAfter(const std::string& path, std::size_t skipped) {
    std::ifstream log(path);
    std::vector<std::vector<std::array<int, 4>>> presents;
    std::string line;
    for (std::size_t index = 0; std::getline(log, line); ++index) {
        if (index < skipped) continue;
        std::vector<std::array<int, 4>>& rects = presents.emplace_back();
        if (line == "all") rects.push_back({0, 0, 1 << 14, 1 << 14});
        std::istringstream fields(line);
        for (std::array<int, 4> rect; fields >> rect[0] >> rect[1] >> rect[2] >> rect[3]; fields.ignore(1)) rects.push_back(rect);
    }
    return presents;
}

// After a won round, a blink phase hands the window only the blinking legend entry's cells, as
// few pixels at scale 3 as its cells cover: nothing else of the picture is drawn again.
class WindowPresents : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Scales, WindowPresents, ::testing::Values(1, 3), [](const auto& info) {
    return "scale" + std::to_string(info.param);
});

TEST_P(WindowPresents, ABlinkPhasePresentsOnlyTheBlinkingCells) {
    int scale = GetParam();
    XDisplay display(scale == 1 ? 1024 : 2400, scale == 1 ? 768 : 1350);
    WindowGame game(display, {"KESTROM_SEED=1", "LD_PRELOAD=" PRESENT_LOG_LIBRARY, "KESTROM_PRESENT_LOG=presents.log"});
    ASSERT_NO_FATAL_FAILURE(startTheFirstSpinAtScale(display, game, scale));
    Picture first, other;
    ASSERT_TRUE(eventually([&] { return showsBetLine(first = atScaleOne(game.capture(), scale)); }));
    ASSERT_TRUE(eventually([&] { return (other = atScaleOne(game.capture(), scale)) != first && showsBetLine(other); }, blinkSeen))
        << "nothing blinks";
    std::string log = game.directory() + "/presents.log";
    std::size_t before = presentsAfter(log, 0).size();
    ASSERT_TRUE(eventually([&] { return presentsAfter(log, before).size() >= 4; }, blinkSeen)) << "the blink stopped";
    Box blinking = changedCells(first, other, scale);
    for (const auto& present : presentsAfter(log, before)) {
        int area = 0;
        for (const auto& [x, y, width, height] : present) {
            EXPECT_TRUE(blinking.holds(x, y, width, height)) << x << "," << y << " " << width << "x" << height;
            area += width * height;
        }
        EXPECT_EQ(area, blinking.area()) << "a present that is not the blinking cells";
    }
}

TEST(WindowKeys, ANameOnARussianLayoutAStakeSoundOffAndF10ThenOneEndTheGame) {
    XDisplay display(1024, 768);
    WindowGame game(display);
    ASSERT_NO_FATAL_FAILURE(startTheFirstSpin(display, game));
    ASSERT_TRUE(eventually([&] { return showsBetLine(game.capture()); }))
        << "the next round's bet line never came: " << keepPicture(game.capture(), testName() + "-round");
    ASSERT_TRUE(showsText(game.capture(), font(), 75, 25, "\u266B \u266B"));
    game.keys({"F4"});
    ASSERT_TRUE(eventually([&] { return showsText(game.capture(), font(), 75, 25, "   "); }))
        << "the sound indicator stayed: " << keepPicture(game.capture(), testName() + "-sound");
    game.keys({"F10"});
    game.type("1");
    EXPECT_EQ(game.exitCode(), std::optional<int>(1));
}

void waitForTheNamePrompt(WindowGame& game) {
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    ASSERT_TRUE(eventually([&] { return showsText(game.capture(), font(), 32, 19, "Ваше имя :"); }));
}

TEST(WindowKeys, ClosingTheWindowEndsTheGameAsCtrlBreakDoes) {
    XDisplay display(1024, 768);
    WindowGame game(display);
    ASSERT_NO_FATAL_FAILURE(waitForTheNamePrompt(game));
    game.close();
    EXPECT_EQ(game.exitCode(), std::optional<int>(255));
    EXPECT_EQ(game.standardOutput(), "^C\r\n");
    EXPECT_EQ(game.standardError(), "");
}

TEST(WindowStart, WithoutADisplayAFontOrASeedItSaysSoInOneLineAndDrawsNothing) {
    XDisplay display(1024, 768);
    struct Case {
        std::vector<std::string> environment;
        std::string message;
    } cases[] = {
        {{"DISPLAY=:9999"}, "kestrom-window: cannot open a window (video: "},
        {{"KESTROM_FONT=/nonexistent.psf"}, "kestrom-window: font /nonexistent.psf: No such file or directory\n"},
        {{"KESTROM_FONT=" CABINET_GOLDEN}, "kestrom-window: font " CABINET_GOLDEN ": not a PSF font\n"},
        {{"KESTROM_SEED=tomorrow"}, "kestrom-window: KESTROM_SEED must be a decimal number from 0 to 18446744073709551615\n"},
        // Logged in over ssh: no display named, SDL left to choose its driver; the session's runtime
        // directory holds no compositor's socket.
        {{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=/nonexistent"},
         "kestrom-window: cannot open a window (video: DISPLAY and WAYLAND_DISPLAY name no display that answers)\n"},
        {{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"},
         "kestrom-window: cannot open a window (video: DISPLAY and WAYLAND_DISPLAY name no display that answers)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WindowGame game(display, c.environment);
        EXPECT_EQ(game.exitCode(), std::optional<int>(2));
        std::string said = game.standardError();
        EXPECT_TRUE(said.starts_with(c.message)) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_FALSE(game.waitForWindow(200ms)) << "a window was opened";
    }
}

// As in the terminal game: hang-up and termination end the game with 128 + the signal's number,
// its sound and window closed first; an interrupt is Ctrl-Break; a quit ends it by the signal.
TEST(WindowEnd, SignalsEndTheGameAsTheyEndTheTerminalGame) {
    XDisplay display(1024, 768);
    struct Case {
        int signal, code;
        bool bySignal;
        std::string output;
    } cases[] = {{SIGHUP, 129, false, ""}, {SIGTERM, 143, false, ""}, {SIGINT, 255, false, "^C\r\n"}, {SIGQUIT, 131, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        WindowGame game(display);
        ASSERT_NO_FATAL_FAILURE(waitForTheNamePrompt(game));
        kill(game.pid(), c.signal);
        EXPECT_EQ(game.exitCode(), std::optional<int>(c.code));
        EXPECT_EQ(game.endedBySignal(), c.bySignal);
        EXPECT_EQ(game.standardOutput(), c.output);
        EXPECT_EQ(game.standardError(), "");
    }
}

// The X server gone: the game ends as a hang-up ends it, saying so in one line of its own.
TEST(WindowEnd, ALostDisplayEndsTheGameAsAHangUpDoesWithOneLineOfItsOwn) {
    XDisplay display(1024, 768);
    WindowGame game(display);
    ASSERT_NO_FATAL_FAILURE(waitForTheNamePrompt(game));
    game.disconnect();
    display.stop();
    EXPECT_EQ(game.exitCode(), std::optional<int>(129));
    EXPECT_FALSE(game.endedBySignal());
    EXPECT_EQ(game.standardError(), "kestrom-window: the display " + display.name() + " is gone\n");
    EXPECT_EQ(game.standardOutput(), "");
}

}  // namespace
