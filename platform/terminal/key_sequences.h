// The escape sequences that xterm, rxvt and the Linux console send for the function and cursor
// keys, taught to ncursesw for every one the terminal's terminfo entry does not already name.
#pragma once

void registerKeySequences();
