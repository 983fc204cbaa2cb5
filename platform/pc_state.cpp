// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_state.h"

#include "platform/language.h"

// Holds the emulated PC's state and resets it together with the language choice, which lives
// outside it.
PcState pc;

void resetPc() {
    pc = PcState{};
    forgetLanguageChoice();
}
