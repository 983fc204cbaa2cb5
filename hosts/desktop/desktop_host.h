// SPDX-License-Identifier: GPL-2.0-or-later
// What the two desktop hosts, the terminal and the window, do alike. Both answer hostNow with the
// wall clock, hostToneAt with the speaker through SDL audio and hostSeed with the start seed
// (desktop_host.cpp defines them for both); both end the process the same way.
#pragma once

#include <string_view>

// Once the host gave back what it took: writes finalText to standard output and ends the process.
[[noreturn]] void endProcess(int code, std::string_view finalText);
