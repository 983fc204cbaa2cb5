// SPDX-License-Identifier: GPL-2.0-or-later
// A locale for the game under test by its LANG, language_TERRITORY in UTF-8 ("en_US"): the
// system's own when it has it, else compiled with localedef from the system's locale sources
// (Debian's locales) into a directory the game is given as LOCPATH.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline bool localeInstalled(const std::string& name) {
    std::string previous = std::setlocale(LC_CTYPE, nullptr);
    bool installed = std::setlocale(LC_CTYPE, name.c_str()) != nullptr;
    std::setlocale(LC_CTYPE, previous.c_str());
    return installed;
}

// The environment entries that choose the locale, compiling it into directory when needed;
// nothing when the system has neither the locale nor its sources.
inline std::optional<std::vector<std::string>> localeEnvironment(const std::string& locale,
                                                                 const std::filesystem::path& directory) {
    std::string name = locale + ".UTF-8";
    if (localeInstalled(name)) return std::vector<std::string>{"LANG=" + name};
    std::string command = "localedef -i " + locale + " -f UTF-8 '" + (directory / name).string() + "' >/dev/null 2>&1";
    std::system(command.c_str());  // its warnings of a few missing details make no locale unusable
    if (!std::filesystem::exists(directory / name / "LC_CTYPE")) return std::nullopt;
    return std::vector<std::string>{"LANG=" + name, "LOCPATH=" + directory.string()};
}
