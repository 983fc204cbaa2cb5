// SPDX-License-Identifier: GPL-2.0-or-later
// The host calls for a screen reader and the large status line, for the hosts that have neither
// (the terminal, the window): a player there reads the screen itself.
#include "platform/host.h"

void hostReaderText(std::string_view) {}
void hostTypingWanted(bool) {}
void hostStatusText(std::string_view, std::string_view, std::string_view) {}
