// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 866 text as a speech synthesizer should take it: the Latin letters that look like
// Cyrillic ones ("p", "o", "a", "e" ...) written inside a Cyrillic word, as the PC's texts often
// have them, become those Cyrillic letters, so that "Пpоигpыш" is read as the Russian word it
// shows. A word with no Cyrillic letter (a Latin name) is left as it is.
#pragma once

#include <string>
#include <string_view>

std::string withCyrillicLookAlikes(std::string_view cp866Text);
