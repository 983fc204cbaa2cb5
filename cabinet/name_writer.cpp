// SPDX-License-Identifier: GPL-2.0-or-later
#include "cabinet/name_writer.h"

#include <cstdint>

#include "game_state.h"
#include "platform/console.h"

// Writes a name cell by cell; the player's name comes with its fixed length, so a code 0 does not
// end it.
void writeName(std::string_view name) {
    for (char c : name) {
        std::uint8_t code = static_cast<std::uint8_t>(c);
        writeChar(isConsoleControl(code) ? '?' : code);
    }
}

void writePlayerName() { writeName({reinterpret_cast<const char*>(gameState.playerName), playerNameLength}); }
