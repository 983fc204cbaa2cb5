// The help viewer: F1 on the bet line pages through the help file "kestrom.hlp" in the upper
// field, then draws back what the cabinet and the round had there and hands the bet line back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void showHelp();

// Blanks the upper field (columns 2-79, rows 4-15) in the colours current before, leaves the
// window the whole screen again and sets the text colour.
void clearUpperField(std::uint8_t colour);

// Where the help file is looked for when neither the current directory nor PATH holds it, in
// order: the running program's own directory, the data directory where an install puts the help
// relative to the program, and the data directory the build was configured for. Tests set their
// own list.
extern std::vector<std::string> helpFallbackDirectories;
