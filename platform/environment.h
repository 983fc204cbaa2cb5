// SPDX-License-Identifier: GPL-2.0-or-later
// Environment lookup, the file search along a directory list, and where the running program
// lies. Paths are the host's (UTF-8, "/" separated); a list is split on ":", and an empty entry
// means the current directory.
#pragma once

#include <string>
#include <string_view>

std::string getEnvironment(std::string_view name);

// The name itself when that file exists, else the first dir + "/" + name of the list that exists,
// else empty. Directories do not count as files. Where the exact name is not there, a file whose
// name differs from it only in the case of its letters (Latin and Cyrillic) is taken instead.
std::string searchFile(std::string_view name, std::string_view dirs);

// The directory holding the running program's executable, empty when the system does not say.
std::string executableDirectory();
