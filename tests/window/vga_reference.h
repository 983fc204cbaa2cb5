// SPDX-License-Identifier: GPL-2.0-or-later
// The test's own picture of a text screen as the VGA text mode shows it, drawn from the golden
// cabinet and the font file independently of the game's renderer, and the reverse: reading a
// captured cell back as a glyph of the font in two VGA colours.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "x_display.h"

struct TextCell {
    std::uint8_t code = ' ';
    int foreground = 7, background = 0;
    bool blinks = false;
};

struct TextScreen {
    std::array<std::array<TextCell, 80>, 25> cells;
};

using FontGlyphs = std::array<std::array<std::uint8_t, 16>, 256>;

FontGlyphs readPsf1Font(const std::string& gzippedPath);  // throws when it is no 8 x 16 PSF 1 font
TextScreen readGoldenScreen(const std::string& path);       // the [text], [foreground], [background], [blink] file

// 720 x 400, each pixel a scale x scale square; blinking cells as their background when blinkOff.
// With cells 8 dots wide, the VGA's 8-dot mode: 640 x 400, each cell the glyph's eight columns.
Picture drawTextScreen(const TextScreen& screen, const FontGlyphs& font, bool blinkOff, int scale = 1, int cellWidth = 9);
// The picture with its top left corner at x, y on a black screen of that size.
Picture onBlackScreen(const Picture& picture, int width, int height, int x, int y);

// The picture at scale 1: the top left pixel of each scale x scale square.
Picture atScaleOne(const Picture& shot, int scale);

// Whether the cell (1-based column and row, as the game counts) shows the glyph of each
// character of utf8 from there on, each in one foreground on one background of the VGA's.
bool showsText(const Picture& picture, const FontGlyphs& font, int column, int row, const std::string& utf8);
// The cell read back: the first code whose glyph it shows, and its colours; nothing when the cell
// is not exactly a glyph of the font in VGA colours.
std::optional<TextCell> readCell(const Picture& picture, const FontGlyphs& font, int column, int row);

// Where two pictures first differ, in words: "differs first at pixel 36,112 (cell 5,8)", or in size.
std::string firstDifference(const Picture& shown, const Picture& expected);

// Keeps a picture as a PNG file beside the test's build, for looking at; its path.
std::string keepPicture(const Picture& picture, const std::string& name);
