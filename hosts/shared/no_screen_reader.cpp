// SPDX-License-Identifier: GPL-2.0-or-later
// The host calls for a screen reader, for the hosts that have none (the terminal, the window):
// a player there reads the screen itself.
#include "platform/host.h"

void hostReaderText(std::string_view) {}
void hostTypingWanted(bool) {}
