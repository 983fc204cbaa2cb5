// SPDX-License-Identifier: GPL-2.0-or-later
// The locale the game draws its characters in: taken from the environment, and checked to be
// UTF-8. When it is not, the message names the variable that decided (LC_ALL over LC_CTYPE over
// LANG) and offers C.UTF-8, the one UTF-8 locale every system has.
#pragma once

#include <string>

// Sets the program's locale from the environment; empty when its character set is UTF-8,
// otherwise what is wrong and how to put it right.
std::string adoptUtf8Locale();
