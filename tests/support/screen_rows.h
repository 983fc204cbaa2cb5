// SPDX-License-Identifier: GPL-2.0-or-later
// A screen written as rows of text, the way a golden file keeps it: the glyphs, then a hex digit a
// cell for the foreground, one for the background, and "*" for each cell that blinks ("." for one
// that does not). A test compares a whole region as one multi-line string.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "utf8_cells.h"

struct ScreenRows {
    std::vector<std::string> text, foreground, background, blink;  // the screen's rows, top first
};

// A golden file: the sections [text], [foreground], [background] and [blink], a row a line.
inline ScreenRows readScreenRows(const std::string& path) {
    std::ifstream file(path);
    std::map<std::string, std::vector<std::string>> sections;
    std::string line, section;
    while (std::getline(file, line)) {
        if (line.starts_with('[') && line.ends_with(']') && line.size() < 20)
            section = line;
        else
            sections[section].push_back(line);
    }
    return {sections["[text]"], sections["[foreground]"], sections["[background]"], sections["[blink]"]};
}

// Columns column..column+width-1 of rows row..row+height-1 (1-based), a line a row, each line
// ended by "\n"; cells past a row's end are left out.
inline std::string regionOf(const std::vector<std::string>& rows, int column, int row, int width, int height) {
    std::string region;
    for (int y = row; y < row + height && y <= static_cast<int>(rows.size()); ++y) {
        std::vector<std::string> cells = charactersOf(rows[static_cast<std::size_t>(y - 1)]);
        for (int x = column; x < column + width && x <= static_cast<int>(cells.size()); ++x)
            region += cells[static_cast<std::size_t>(x - 1)];
        region += '\n';
    }
    return region;
}
