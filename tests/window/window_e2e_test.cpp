// The real kestrom-window on a virtual X display: what it shows, pixel for pixel, against the
// test's own drawing of the golden cabinet in the font file by the VGA rules; the keys typed
// into the window; closing it. A picture that does not match is kept as a PNG file beside the
// build, with the one expected, for looking at.
#include <gtest/gtest.h>

#include <set>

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

// Captures the window until it has shown the start cabinet in both blink phases, each frame
// exactly one of the two; at the first frame that is neither, keeps it and fails.
void expectStartCabinetInBothPhases(WindowGame& game, int scale) {
    Picture on = drawTextScreen(startCabinet(), font(), false, scale);
    Picture off = drawTextScreen(startCabinet(), font(), true, scale);
    Picture shot;
    ASSERT_TRUE(eventually([&] { return (shot = game.capture()) == on || shot == off; }))
        << "the start cabinet never showed, " << firstDifference(shot, on) << ": " << keepPicture(shot, testName() + "-shown") << " against "
        << keepPicture(on, testName() + "-expected");
    bool sawOn = false, sawOff = false;
    auto end = std::chrono::steady_clock::now() + 3s;
    while (!(sawOn && sawOff) && std::chrono::steady_clock::now() < end) {
        shot = game.capture();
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
void startTheFirstSpin(const XDisplay& display, WindowGame& game) {
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    ASSERT_EQ(display.run({"setxkbmap", "-layout", "ru"}), 0);
    game.focus();
    game.type("Иван");
    game.keys({"Return"});
    ASSERT_TRUE(eventually([&] { return showsText(game.capture(), font(), 32, 19, "Ваше имя : Иван"); }))
        << "the name typed on the Russian layout: " << keepPicture(game.capture(), testName() + "-name");
    game.type("50");
    game.keys({"Return"});
}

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
    ASSERT_TRUE(eventually([&] { return (other = game.capture()) != first && showsBetLine(other); }, 2s))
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

TEST(WindowKeys, ClosingTheWindowEndsTheGameAsCtrlBreakDoes) {
    XDisplay display(1024, 768);
    WindowGame game(display);
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    ASSERT_TRUE(eventually([&] { return showsText(game.capture(), font(), 32, 19, "Ваше имя :"); }));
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
        {{"KESTROM_SEED=tomorrow"}, "kestrom: KESTROM_SEED must be a decimal number from 0 to 18446744073709551615\n"},
    };
    for (const Case& c : cases) {
        WindowGame game(display, c.environment);
        EXPECT_EQ(game.exitCode(), std::optional<int>(2));
        std::string said = game.standardError();
        EXPECT_TRUE(said.starts_with(c.message)) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_FALSE(game.waitForWindow(200ms)) << "a window was opened";
    }
}

}  // namespace
