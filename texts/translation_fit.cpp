// SPDX-License-Identifier: GPL-2.0-or-later
#include "texts/translation_fit.h"

#include <algorithm>

// Measures a translation by counting the characters the code page 866 encoder emits. A failed
// encoding discards the partial count, and translationFault then decodes the text again to find
// the character to blame.
std::optional<std::size_t> cellsOf(std::string_view utf8) {
    std::size_t cells = 0;
    if (!encodeCp866(utf8, [&](char) { ++cells; })) return std::nullopt;
    return cells;
}

namespace {

// The first character of the text that code page 866 lacks.
std::string firstMissingCharacter(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t start = pos;
        // decodeUtf8 has moved pos past the character, so start to pos spans its bytes.
        if (unicodeToCp866(decodeUtf8(utf8, pos)) < 0) return std::string(utf8.substr(start, pos - start));
    }
    return {};
}

}  // namespace

std::string translationFault(const TextSource& source, std::string_view translation) {
    std::string named =
        "\"" + std::string(source.russian) + "\" (" + source.place + ") as \"" + std::string(translation) + "\": ";
    std::optional<std::size_t> cells = cellsOf(translation);
    if (!cells) return named + "\"" + firstMissingCharacter(translation) + "\" is not in code page 866";
    // Comes after the encoding test, so even a spoken text must be in code page 866.
    if (source.fit == Fit::spoken) return {};
    std::size_t room = *cellsOf(source.russian);
    if (source.fit == Fit::exactly && *cells != room)
        return named + std::to_string(*cells) + " cells where exactly " + std::to_string(room) + " belong";
    // Only Fit::upTo can still fail here: "Звук" fills 4 cells, so "Sound" with 5 is refused.
    if (*cells > room) return named + std::to_string(*cells) + " cells where only " + std::to_string(room) + " fit";
    return {};
}

bool isPlainFileName(std::string_view name) {
    // Where char is signed, Cyrillic UTF-8 bytes are negative and would pass for control codes
    // without the cast.
    bool hasControlCode =
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos && !hasControlCode;
}
