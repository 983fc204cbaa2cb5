// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the game's icon from the font into a PNG file, for the desktop's icon theme.
// Usage: draw_icon FONT SIZE OUTPUT.png (SIZE a multiple of 16, at most 512).
#include <cstdio>
#include <cstdlib>

#include "hosts/vga/font_file.h"
#include "hosts/window/icon.h"
#include "hosts/vga/png_file.h"

int main(int argc, char** argv) {
    int size = argc == 4 ? std::atoi(argv[2]) : 0;
    if (size <= 0 || size > largestIconSize || size % glyphHeight != 0) {
        std::fputs("usage: draw_icon FONT SIZE OUTPUT.png (SIZE a multiple of 16, at most 512)\n", stderr);
        return 2;
    }
    FontOrError loaded = readFontFile(argv[1]);
    if (!loaded.font) {
        std::fprintf(stderr, "draw_icon: %s\n", loaded.error.c_str());
        return 2;
    }
    if (!writePng(argv[3], size, size, drawIcon(*loaded.font, size))) {
        std::fprintf(stderr, "draw_icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
