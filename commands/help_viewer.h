// SPDX-License-Identifier: GPL-2.0-or-later
// The help viewer: F1 on the bet line pages through the help file "kestrom.hlp" in the upper
// field, then draws back what the cabinet and the round had there and hands the bet line back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// F1: the help file is looked for in the current directory, then along PATH, then in the
// fallback directories, in order.
void showHelp(const std::vector<std::string>& fallbackDirectories);

// Blanks the upper field (columns 2-79, rows 4-15) in the colours current before, leaves the
// window the whole screen again and sets the text colour.
void clearUpperField(std::uint8_t colour);

// The fallback directories of the installed game, in order: the running program's own directory,
// the data directory where an install puts the help relative to the program, and the data
// directory the build was configured for.
std::vector<std::string> installedHelpDirectories();
