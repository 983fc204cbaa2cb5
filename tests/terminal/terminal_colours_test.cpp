// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA colours at every terminal depth, and back.
#include "hosts/terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace {

// Fixes the number that terminalColour gives for a VGA colour at each depth, checks that
// vgaFromTerminalColour leads back to the same colour, and checks which depth a terminal's colour
// count selects.
TEST(TerminalPalette, PicksTheNearestXtermEntries) {
    struct Expected {
        int vga, xterm;
    };
    // Entries 16 to 231 are a cube, 16 + 36r + 6g + b, with the levels 0, 95, 135, 175, 215 and
    // 255. VGA 6, #AA5500, is nearest to levels 3, 1, 0, so 16 + 108 + 6 = 130.
    const Expected expected[] = {
        {0, 16},  {1, 19},  {2, 34},  {3, 37},   {4, 124},  {5, 127},  {6, 130},  {7, 248},
        {8, 240}, {9, 63},  {10, 83}, {11, 87},  {12, 203}, {13, 207}, {14, 227}, {15, 231},
    };
    for (const Expected& entry : expected) {
        EXPECT_EQ(terminalColour(entry.vga, ColourDepth::palette256), entry.xterm) << "VGA " << entry.vga;
    }
}

TEST(TerminalPalette, SwapsRedAndBlueForAnsi) {
    // VGA keeps blue in bit 0 and red in bit 2, ANSI the other way round: 14 is 1110 and becomes
    // 1011, 11.
    EXPECT_EQ(terminalColour(1, ColourDepth::sixteen), 4);   // blue
    EXPECT_EQ(terminalColour(4, ColourDepth::sixteen), 1);   // red
    EXPECT_EQ(terminalColour(6, ColourDepth::sixteen), 3);   // brown is dark yellow
    EXPECT_EQ(terminalColour(14, ColourDepth::sixteen), 11); // yellow
    EXPECT_EQ(terminalColour(9, ColourDepth::eight), 4);     // light blue: blue, made bright by bold
    EXPECT_EQ(terminalColour(15, ColourDepth::eight), 7);
}

TEST(TerminalPalette, GivesExactColoursOnDirectColourTerminals) {
    EXPECT_EQ(terminalColour(1, ColourDepth::direct), 0x0000AA);
    EXPECT_EQ(terminalColour(6, ColourDepth::direct), 0xAA5500);
    EXPECT_EQ(terminalColour(11, ColourDepth::direct), 0x55FFFF);
}

TEST(TerminalPalette, MapsTerminalColoursBackToVga) {
    for (int vga = 0; vga < 16; ++vga) {
        // The palette numbers expected above start at 16, so they cannot be confused with the
        // sixteen ANSI ones.
        EXPECT_EQ(vgaFromTerminalColour(terminalColour(vga, ColourDepth::palette256)), vga);
        EXPECT_EQ(vgaFromTerminalColour(terminalColour(vga, ColourDepth::sixteen)), vga);
    }
    EXPECT_EQ(vgaFromTerminalColour(21), 1);   // #0000ff, nearest to VGA blue
    EXPECT_EQ(vgaFromTerminalColour(255), 15);  // #eeeeee
}

TEST(TerminalPalette, ChoosesTheDepthFromTheTerminal) {
    EXPECT_EQ(colourDepthFor(false, 256), ColourDepth::none);
    EXPECT_EQ(colourDepthFor(true, 2), ColourDepth::none);
    EXPECT_EQ(colourDepthFor(true, 8), ColourDepth::eight);
    EXPECT_EQ(colourDepthFor(true, 16), ColourDepth::sixteen);
    // A count between two depths takes the lower one.
    EXPECT_EQ(colourDepthFor(true, 88), ColourDepth::sixteen);
    EXPECT_EQ(colourDepthFor(true, 256), ColourDepth::palette256);
    EXPECT_EQ(colourDepthFor(true, 1 << 24), ColourDepth::direct);
}

}  // namespace
