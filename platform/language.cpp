// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/language.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <libintl.h>
#include <sys/stat.h>

#include "platform/environment.h"
#include "platform/installed_directories.h"

namespace {

constexpr const char* textDomain = "kestrom";

// LANGUAGE as the program found it, restored when the choice is forgotten.
struct StartLanguage {
    bool set;
    std::string value;
};
const StartLanguage startLanguage = [] {
    const char* value = std::getenv("LANGUAGE");
    return StartLanguage{value != nullptr, value != nullptr ? value : ""};
}();

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string programCatalogueDirectory() {
    std::string program = executableDirectory();
    std::string besideProgram = program + "/" + catalogueDirectoryFromProgram;
    if (!program.empty() && isDirectory(besideProgram)) return besideProgram;
    return installedCatalogueDirectory;
}

void useCatalogues(const std::string& directory) {
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(textDomain, directory.c_str());
    bind_textdomain_codeset(textDomain, "UTF-8");  // whatever the locale's own character set
    textdomain(textDomain);
}

void chooseLanguage(const std::string& languages) {
    // A C library without LANGUAGE (musl, as Emscripten's) reads the name of the LC_MESSAGES
    // locale, and takes any name there; glibc refuses one it has no locale for and reads LANGUAGE,
    // which it passes over under the C locale (C.UTF-8 is C in all else).
    std::string first = languages.substr(0, languages.find(':'));
    if (first.empty() || std::setlocale(LC_MESSAGES, first.c_str()) == nullptr) {
        const char* locale = std::setlocale(LC_MESSAGES, nullptr);
        if (locale == nullptr || std::strcmp(locale, "C") == 0) std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    setenv("LANGUAGE", languages.c_str(), 1);
    textdomain(textDomain);  // gettext forgets what it looked up before
}

void forgetLanguageChoice() {
    if (startLanguage.set) setenv("LANGUAGE", startLanguage.value.c_str(), 1);
    else unsetenv("LANGUAGE");
    std::setlocale(LC_MESSAGES, "C");
    textdomain(textDomain);
}

const char* translated(const char* text) { return dgettext(textDomain, text); }

std::string textLanguage() {
    // A catalogue's header, the translation of "", names its language.
    std::string_view header = dgettext(textDomain, "");
    constexpr std::string_view field = "Language: ";
    std::size_t at = header.find(field);
    if (at == std::string_view::npos) return "ru";
    std::string_view rest = header.substr(at + field.size());
    std::string language(rest.substr(0, rest.find('\n')));
    return language.empty() ? "ru" : language;
}
