// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/runtime.h"

#include <cstdio>

#include "platform/host.h"

// Ends the program through hostExit, with a bare code or with a run-time error's report.
std::string runtimeErrorReport(int number, std::uint32_t address) {
    char text[64];
    std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", number % 1000,
                  static_cast<unsigned>(address >> 16), static_cast<unsigned>(address & 0xFFFF));
    return text;
}

void haltProgram(int code) { hostExit(code); }

void runtimeError(int number) {
    // The reported address is where this call returns to in its caller, cut to the low 32 bits.
    auto caller = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    hostExit(number, runtimeErrorReport(number, static_cast<std::uint32_t>(caller)));
}
