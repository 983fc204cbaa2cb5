// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's terminfo entry, read through ncurses' low-level interface. <term.h> and its
// macros (lines, columns and hundreds more) stay inside terminfo.cpp.
#pragma once

#include <string>

// Loads the entry of TERM for standard output as the current one; false when there is none.
bool loadTerminfo();
// Frees the entry loadTerminfo loaded (newterm reads its own).
void unloadTerminfo();
// A string capability of the current entry without its padding ("$<50>"), as written directly
// rather than through tputs; "" when the entry lacks it.
std::string terminfoString(const char* name);
