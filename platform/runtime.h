// SPDX-License-Identifier: GPL-2.0-or-later
// Program end: a plain exit with a code, the run-time error stop with its report on standard
// output, and the report's text.
#pragma once

#include <cstdint>
#include <string>

[[noreturn]] void haltProgram(int code);
[[noreturn]] void runtimeError(int number);

// "Runtime error 002 at 0001:02A4." followed by 13 10.
std::string runtimeErrorReport(int number, std::uint32_t address);
