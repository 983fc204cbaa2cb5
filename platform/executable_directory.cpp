// SPDX-License-Identifier: GPL-2.0-or-later
// Where the running program lies, apart from the file search: the build's tools that find their
// catalogues by it link no host.
#include <filesystem>
#include <system_error>

#include "platform/environment.h"

std::string executableDirectory() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) return "";
    return program.parent_path().string();
}
