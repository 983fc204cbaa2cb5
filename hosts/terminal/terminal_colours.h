// SPDX-License-Identifier: GPL-2.0-or-later
// Where each of the sixteen VGA colours lands on a terminal: the nearest entry
// of the xterm 256-colour cube and grey ramp (entries 16-255, which terminals do not restyle), or
// the ANSI colour of the same name (ANSI counts red before blue, VGA blue before red). Shared by
// the renderer and by the end-to-end tests, which map the terminal's colours back to VGA.
#pragma once

#include <array>
#include <cstdint>

#include "hosts/vga/palette.h"

// VGA colour -> ANSI colour 0-15 (black, red, green, yellow, blue, magenta, cyan, white, then
// bright): bits 0 and 2 swap places, so the table is its own inverse.
inline constexpr std::array<int, 16> vgaToAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Entry 16-255 of the xterm palette: a 6 x 6 x 6 cube, then 24 greys.
constexpr Rgb xtermRgb(int index) {
    if (index >= 232) {
        int grey = 8 + 10 * (index - 232);
        return {grey, grey, grey};
    }
    constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
    int cube = index - 16;
    return {levels[cube / 36], levels[cube / 6 % 6], levels[cube % 6]};
}

constexpr int colourDistance(Rgb a, Rgb b) {
    int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    return dr * dr + dg * dg + db * db;
}

constexpr int nearestXterm256(Rgb colour) {
    int best = 16;
    for (int index = 17; index < 256; ++index) {
        if (colourDistance(xtermRgb(index), colour) < colourDistance(xtermRgb(best), colour)) best = index;
    }
    return best;
}

inline constexpr std::array<int, 16> vgaToXterm256 = [] {
    std::array<int, 16> table{};
    for (int colour = 0; colour < 16; ++colour) table[colour] = nearestXterm256(vgaRgb[colour]);
    return table;
}();

constexpr int nearestVga(Rgb colour) {
    int best = 0;
    for (int vga = 1; vga < 16; ++vga) {
        if (colourDistance(vgaRgb[vga], colour) < colourDistance(vgaRgb[best], colour)) best = vga;
    }
    return best;
}

// A terminal colour number (0-15 ANSI, 16-255 xterm) back to VGA; colours the renderer never
// uses go to the nearest VGA colour.
constexpr int vgaFromTerminalColour(int number) {
    if (number < 16) return vgaToAnsi[number];
    for (int vga = 0; vga < 16; ++vga) {
        if (vgaToXterm256[vga] == number) return vga;
    }
    return nearestVga(xtermRgb(number));
}

// How a terminal shows colour: none, 8 colours (bright foregrounds as bold), the 16 ANSI colours,
// the xterm 256-colour palette, or direct RGB.
enum class ColourDepth { none, eight, sixteen, palette256, direct };

constexpr ColourDepth colourDepthFor(bool hasColours, int colours) {
    if (!hasColours || colours < 8) return ColourDepth::none;
    if (colours < 16) return ColourDepth::eight;
    if (colours < 256) return ColourDepth::sixteen;
    if (colours == 256) return ColourDepth::palette256;
    return ColourDepth::direct;
}

// A cell on a terminal shown without colours (none, or NO_COLOR set): the terminal's own pair,
// in reverse video on the light grey background the design gives the key bar, bold for a bright
// foreground, and blank where text stands in its own background colour, hidden as in colour.
struct MonochromeLook {
    bool shown, reverse, bold;
};

constexpr MonochromeLook monochromeLook(int foreground, int background) {
    return {foreground != background, background == 7, foreground >= 8};
}

// The terminal's number for VGA colour 0-15 at that depth; on 8 colours the bright half folds
// onto the dark half (the renderer adds bold to bright foregrounds).
constexpr int terminalColour(int vga, ColourDepth depth) {
    switch (depth) {
    case ColourDepth::none: return -1;
    case ColourDepth::eight: return vgaToAnsi[vga] & 7;
    case ColourDepth::sixteen: return vgaToAnsi[vga];
    case ColourDepth::palette256: return vgaToXterm256[vga];
    case ColourDepth::direct: return vgaRgb[vga].red << 16 | vgaRgb[vga].green << 8 | vgaRgb[vga].blue;
    }
    return -1;
}
