// SPDX-License-Identifier: GPL-2.0-or-later
#include "vga_reference.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/cp866.h"
#include "platform/utf8.h"
#include "hosts/vga/png_file.h"

namespace {

// The VGA DAC's sixteen text colours, written out here on purpose rather than taken from the game.
constexpr std::uint8_t vga[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA}, {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA}, {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Column 0-8 of the code's glyph in pixel row y: the ninth copies the eighth for 192-223 only.
bool lit(const FontGlyphs& font, int code, int y, int x) {
    std::uint8_t bits = font[static_cast<std::size_t>(code)][static_cast<std::size_t>(y)];
    // This case comes first because the byte has no ninth bit and 7 - x would be negative. The
    // range holds the line-drawing characters, whose horizontal strokes must meet the next cell;
    // other glyphs keep a gap there.
    if (x == 8) return code >= 0xC0 && code <= 0xDF && (bits & 1) != 0;
    return (bits >> (7 - x) & 1) != 0;
}

// Takes only 0-9 and lower-case a-f, so 'c' gives 12; nothing else is checked.
int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Rows are packed without padding, three bytes a pixel. The pointer lasts only as long as the
// picture's bytes stay where they are, and x and y must be inside the picture.
const std::uint8_t* pixelAt(const Picture& picture, int x, int y) {
    return &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
}

// The match is exact, with no tolerance: a channel off by one gives -1, which cellPattern takes as
// no text cell.
int vgaIndex(const std::uint8_t* rgb) {
    for (int i = 0; i < 16; ++i)
        if (rgb[0] == vga[i][0] && rgb[1] == vga[i][1] && rgb[2] == vga[i][2]) return i;
    return -1;
}

// A captured cell: its one or two VGA colours, and for each pixel row a mask of the pixels in the
// first colour (bit 8 the leftmost of the nine).
struct CellPattern {
    // First is the colour of the cell's top left pixel, which may be foreground or background;
    // showsGlyph settles which. -1 means not met yet.
    int first = -1, second = -1;
    std::array<unsigned, 16> rows{};
};

// The cell's pattern, or nothing when it has a colour not of the VGA's or more than two.
std::optional<CellPattern> cellPattern(const Picture& picture, int column, int row) {
    CellPattern cell;
    // From 1-based cells to pixels at scale 1 with cells 9 dots wide: column 5, row 8 starts at
    // 36,112.
    int left = (column - 1) * 9, top = (row - 1) * 16;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 9; ++x) {
            int colour = vgaIndex(pixelAt(picture, left + x, top + y));
            if (colour < 0) return std::nullopt;
            // The order matters: a pixel may first claim a free colour slot, and only then is it
            // tested against both, so a third colour is what fails.
            if (cell.first < 0) cell.first = colour;
            if (colour != cell.first && cell.second < 0) cell.second = colour;
            if (colour != cell.first && colour != cell.second) return std::nullopt;
            if (colour == cell.first) cell.rows[static_cast<std::size_t>(y)] |= 1u << (8 - x);
        }
    }
    // A cell of one colour gets it as both, with every row mask 0x1FF, so a blank glyph matches it
    // with foreground equal to background.
    if (cell.second < 0) cell.second = cell.first;
    return cell;
}

// The glyph's lit pixels of a row as the same mask.
unsigned glyphRow(const FontGlyphs& font, int code, int y) {
    unsigned mask = 0;
    for (int x = 0; x < 9; ++x)
        if (lit(font, code, y, x)) mask |= 1u << (8 - x);
    return mask;
}

// The colours in which the cell shows the code's glyph, foreground first, if it does.
std::optional<std::pair<int, int>> showsGlyph(const CellPattern& cell, const FontGlyphs& font, int code) {
    bool inFirst = true, inSecond = true;  // the glyph drawn in the first colour, or in the second
    for (int y = 0; y < 16; ++y) {
        unsigned glyph = glyphRow(font, code, y), firsts = cell.rows[static_cast<std::size_t>(y)];
        inFirst = inFirst && firsts == glyph;
        // The complement within nine bits is the mask of the second colour. A glyph row 0x180 on a
        // cell whose first colour is the background is stored as 0x07F, and 0x07F ^ 0x1FF gives
        // 0x180 back.
        inSecond = inSecond && (firsts ^ 0x1FFu) == glyph;
    }
    if (inFirst) return std::pair{cell.first, cell.second};
    if (inSecond) return std::pair{cell.second, cell.first};
    return std::nullopt;
}

}  // namespace

FontGlyphs readPsf1Font(const std::string& gzippedPath) {
    gzFile in = gzopen(gzippedPath.c_str(), "rb");
    if (in == nullptr) throw std::runtime_error("cannot open " + gzippedPath);
    std::uint8_t header[4];
    FontGlyphs font{};
    // The header must be read before the 256 * 16 glyph bytes; a short file makes this false. The
    // handle is closed before the throw below, so neither outcome leaks it.
    bool whole = gzread(in, header, 4) == 4 && gzread(in, font.data(), sizeof font) == static_cast<int>(sizeof font);
    gzclose(in);
    if (!whole || header[0] != 0x36 || header[1] != 0x04 || header[3] != 16) throw std::runtime_error("not an 8 x 16 PSF 1 font");
    return font;
}

TextScreen readGoldenScreen(const std::string& path) {
    std::ifstream file(path);
    std::map<std::string, std::vector<std::string>> sections;
    std::string line, section;
    while (std::getline(file, line)) {
        // The brackets stay part of the key, which is why the lookups below ask for "[text]". A
        // missing section or a short one makes at() throw rather than give a partly filled screen.
        if (line.starts_with('[') && line.ends_with(']')) section = line;
        else sections[section].push_back(line);
    }
    TextScreen screen;
    for (int row = 0; row < 25; ++row) {
        const std::string& text = sections.at("[text]").at(static_cast<std::size_t>(row));
        // Characters of the text row can take several bytes, so decodeUtf8 moves pos along; the
        // other sections have one byte a cell and are indexed by column.
        std::size_t pos = 0;
        for (int column = 0; column < 80; ++column) {
            TextCell& cell = screen.cells[row][column];
            cell.code = static_cast<std::uint8_t>(unicodeToCp866(decodeUtf8(text, pos)));
            cell.foreground = hexDigit(sections.at("[foreground]").at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)));
            cell.background = hexDigit(sections.at("[background]").at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)));
            cell.blinks = sections.at("[blink]").at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) == '*';
        }
    }
    return screen;
}

Picture drawTextScreen(const TextScreen& screen, const FontGlyphs& font, bool blinkOff, int scale, int cellWidth) {
    Picture picture{80 * cellWidth * scale, 400 * scale, {}};
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Integer division makes the squares: at scale 2 with 9-dot cells, x = 19 is screen
            // dot 9, which is column 0 of the second cell. With 8-dot cells the remainder never
            // reaches 8, so the ninth-column rule drops out.
            int screenX = x / scale, screenY = y / scale;
            const TextCell& cell = screen.cells[screenY / 16][screenX / cellWidth];
            bool shown = lit(font, cell.code, screenY % 16, screenX % cellWidth) && !(blinkOff && cell.blinks);
            const std::uint8_t* colour = vga[shown ? cell.foreground : cell.background];
            std::copy(colour, colour + 3, picture.rgb.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * picture.width + x) * 3));
        }
    }
    return picture;
}

Picture onBlackScreen(const Picture& picture, int width, int height, int x, int y) {
    // The vector starts zeroed, which is black. The picture must fit at x, y, since its rows are
    // copied without clipping.
    Picture screen{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int row = 0; row < picture.height; ++row)
        std::copy_n(pixelAt(picture, 0, row), picture.width * 3,
                    screen.rgb.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y + row) * width + x) * 3));
    return screen;
}

std::optional<TextCell> readCell(const Picture& picture, const FontGlyphs& font, int column, int row) {
    std::optional<CellPattern> cell = cellPattern(picture, column, row);
    // Codes are tried upwards, so of several with the same glyph the lowest is returned. Without a
    // pattern the loop never runs. One picture cannot show blinking, so blinks is false.
    for (int code = 0; cell && code < 256; ++code) {
        if (auto colours = showsGlyph(*cell, font, code))
            return TextCell{static_cast<std::uint8_t>(code), colours->first, colours->second, false};
    }
    return std::nullopt;
}

bool showsText(const Picture& picture, const FontGlyphs& font, int column, int row, const std::string& utf8) {
    // Keeps the pixel reads inside the picture for any cell of the 80 x 25 screen; a smaller or
    // empty picture just shows no text.
    if (picture.width < 720 || picture.height < 400) return false;
    for (std::size_t pos = 0; pos < utf8.size(); ++column) {
        int code = unicodeToCp866(decodeUtf8(utf8, pos));
        std::optional<CellPattern> cell = cellPattern(picture, column, row);
        // A character outside code page 866 is refused before its code can index the font.
        if (code < 0 || !cell || !showsGlyph(*cell, font, code)) return false;
    }
    return true;
}

std::string firstDifference(const Picture& shown, const Picture& expected) {
    // Sizes are compared first, so the loops below can use the same x and y in both pictures.
    if (shown.width != expected.width || shown.height != expected.height)
        return "of " + std::to_string(shown.width) + " x " + std::to_string(shown.height) + " pixels, not " +
               std::to_string(expected.width) + " x " + std::to_string(expected.height);
    // Scale and cell width come from the expected size: 1440 x 800 gives 2 and 9, so pixel 75,230
    // is named as cell 5,8. The lower bound of 1 keeps the divisions below valid for tiny
    // pictures.
    int scale = std::max(1, expected.height / 400), cellWidth = std::max(1, expected.width / scale / 80);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (!std::equal(pixelAt(shown, x, y), pixelAt(shown, x, y) + 3, pixelAt(expected, x, y)))
                return "differs first at pixel " + std::to_string(x) + "," + std::to_string(y) + " (cell " +
                       std::to_string(x / scale / cellWidth + 1) + "," + std::to_string(y / scale / 16 + 1) + ")";
    return "the same";
}

std::string keepPicture(const Picture& picture, const std::string& name) {
    if (picture.rgb.empty()) return "(no picture: the window is gone)";
    std::filesystem::create_directories(KEPT_PICTURES);
    std::string path = std::string(KEPT_PICTURES) + "/" + name + ".png";
    writePng(path, picture.width, picture.height, picture.rgb);
    return path;
}

Picture atScaleOne(const Picture& shot, int scale) {
    if (scale == 1) return shot;
    // Pixels beyond the last whole square at the right or bottom are dropped by the division.
    Picture small{shot.width / scale, shot.height / scale, {}};
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            // The source offset counts full-size rows: at scale 3, x = 1 and y = 0 start at pixel
            // 3, byte 9.
            auto at = shot.rgb.begin() + (static_cast<std::ptrdiff_t>(y) * scale * shot.width + x * scale) * 3;
            small.rgb.insert(small.rgb.end(), at, at + 3);
        }
    }
    return small;
}
