// SPDX-License-Identifier: GPL-2.0-or-later
// Codes as the help file and the saved games hold them: each code as three decimal digits
// ("AB" -> "065066").
#pragma once

#include <string>
#include <string_view>

inline std::string threeDigitFields(std::string_view codes) {
    std::string fields;
    for (char c : codes) {
        std::string code = std::to_string(static_cast<unsigned char>(c));
        fields += std::string(3 - code.size(), '0') + code;
    }
    return fields;
}
