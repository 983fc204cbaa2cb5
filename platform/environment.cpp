// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/environment.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "platform/cp866.h"
#include "platform/replay.h"

namespace {

bool isFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The name with the capitals of the Latin and Cyrillic alphabets made small letters; every other
// character, and bytes that are no UTF-8, as they are.
std::string smallLetters(std::string_view name) {
    std::string small;
    for (std::size_t pos = 0; pos < name.size();) {
        std::size_t start = pos;
        char32_t ch = decodeUtf8(name, pos);
        if ((ch >= U'A' && ch <= U'Z') || (ch >= U'А' && ch <= U'Я')) {
            appendUtf8(small, ch + 0x20);
        } else if (ch >= U'Ѐ' && ch <= U'Џ') {  // Ё, Є, Ї, Ў and the others before А
            appendUtf8(small, ch + 0x50);
        } else {
            small += name.substr(start, pos - start);
        }
    }
    return small;
}

// The file at the path; else a file in the same directory whose name differs from the path's last
// part only in the case of its letters (the first such name in byte order); else empty. Files
// made on a PC carry capitals (IVAN.SAV) where the player types small letters, or the other way.
std::string findFile(const std::string& path) {
    if (isFile(path)) return path;
    std::size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string wanted = smallLetters(std::string_view(path).substr(directory.size()));
    if (wanted.empty()) return "";
    DIR* entries = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!entries) return "";
    std::string found;
    while (const dirent* entry = ::readdir(entries)) {
        std::string name = entry->d_name;
        if ((found.empty() || name < found) && smallLetters(name) == wanted && isFile(directory + name)) found = name;
    }
    ::closedir(entries);
    return found.empty() ? "" : directory + found;
}

std::string inDirectory(std::string_view dir, std::string_view name) {
    std::string path(dir);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string searchFileOnDisk(std::string_view name, std::string_view dirs) {
    if (name.empty()) return "";
    if (std::string self = findFile(std::string(name)); !self.empty()) return self;
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string_view::npos) end = dirs.size();
        if (end > start) {
            std::string found = findFile(inDirectory(dirs.substr(start, end - start), name));
            if (!found.empty()) return found;
        }
        start = end + 1;
    }
    return "";
}

}  // namespace

std::string getEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? value : "";
}

std::string searchFile(std::string_view name, std::string_view dirs) {
    if (std::optional<std::string> replayed = replayedSearch(name)) return *replayed;
    std::string found = searchFileOnDisk(name, dirs);
    noteSearch(name, found);
    return found;
}
