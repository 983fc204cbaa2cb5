// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

bool loadTerminfo() {
    int found = 0;
    // Given a place for its error code, setupterm returns a failure instead of printing a message
    // and ending the program.
    return setupterm(nullptr, STDOUT_FILENO, &found) == OK;
}

void unloadTerminfo() { del_curterm(cur_term); }

std::string terminfoString(const char* name) {
    char* found = tigetstr(name);
    // tigetstr marks a missing capability by null or by -1 cast to a pointer, so both become "".
    std::string text = found != nullptr && found != reinterpret_cast<char*>(-1) ? found : "";
    for (std::size_t padding; (padding = text.find("$<")) != std::string::npos;) {
        std::size_t end = text.find('>', padding);
        // An unclosed "$<" drops the rest.
        text.erase(padding, end == std::string::npos ? std::string::npos : end - padding + 1);
    }
    return text;
}
