// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/locale_check.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>

namespace {

struct Setting {
    const char* variable = nullptr;  // nullptr when none of them is set
    std::string value;
};

// The variable the character type is taken from.
Setting characterTypeSetting() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return {variable, value};
    }
    return {};
}

}  // namespace

std::string adoptUtf8Locale() {
    // A missing locale for another category (messages, say) leaves the character type usable.
    bool installed = std::setlocale(LC_ALL, "") != nullptr || std::setlocale(LC_CTYPE, "") != nullptr;
    std::string codeset = nl_langinfo(CODESET);
    if (installed && codeset == "UTF-8") return {};
    Setting setting = characterTypeSetting();
    if (setting.variable == nullptr) {
        return "no locale is set (LC_ALL, LC_CTYPE and LANG are empty), so the character set is " + codeset +
               ", not UTF-8; try LANG=C.UTF-8";
    }
    std::string named = "the locale \"" + setting.value + "\" set by " + setting.variable;
    std::string fix = std::string("; try ") + setting.variable + "=C.UTF-8";
    if (!installed) return named + " is not installed" + fix;
    return named + " has the character set " + codeset + ", not UTF-8" + fix;
}
