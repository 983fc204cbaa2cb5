// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/look_alikes.h"

#include <cstddef>
#include <cstdint>

#include "platform/cp866.h"

namespace {

// Paired by position: "p" at index 4 becomes the Cyrillic letter at index 4 below. The size check
// catches a missing letter, not two swapped ones.
constexpr std::string_view latinLetters = "aceopxyABCEHKMOPTX";
constexpr std::string_view cyrillicLetters = "асеорхуАВСЕНКМОРТХ"_cp866;
static_assert(latinLetters.size() == cyrillicLetters.size());

// The codes between the two ranges are shades and box drawing, so a frame character ends a word.
bool isCyrillic(std::uint8_t code) { return (code >= 0x80 && code <= 0xAF) || (code >= 0xE0 && code <= 0xF7); }
bool isLatin(std::uint8_t code) { return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'); }
bool isLetter(char c) { return isCyrillic(static_cast<std::uint8_t>(c)) || isLatin(static_cast<std::uint8_t>(c)); }

void foldWord(std::string& text, std::size_t start, std::size_t end) {
    bool cyrillicWord = false;
    // The whole word is scanned before anything changes, because a Latin letter may stand before
    // the first Cyrillic one.
    for (std::size_t k = start; k < end; ++k)
        cyrillicWord = cyrillicWord || isCyrillic(static_cast<std::uint8_t>(text[k]));
    if (!cyrillicWord) return;
    for (std::size_t k = start; k < end; ++k) {
        std::size_t lookAlike = latinLetters.find(text[k]);
        if (lookAlike != std::string_view::npos) text[k] = cyrillicLetters[lookAlike];
    }
}

}  // namespace

std::string withCyrillicLookAlikes(std::string_view cp866Text) {
    std::string text(cp866Text);
    for (std::size_t start = 0; start < text.size();) {
        if (!isLetter(text[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && isLetter(text[end])) ++end;
        // Letters are replaced byte for byte, so the length stays the same and end still marks the
        // next word.
        foldWord(text, start, end);
        start = end;
    }
    return text;
}
