// SPDX-License-Identifier: GPL-2.0-or-later
#include "texts/game_texts.h"

#include <array>
#include <cstring>
#include <string>

#include "platform/language.h"
#include "texts/translation_fit.h"

namespace game_texts_detail {
// Holds the game's texts as code page 866 bytes and decides for each whether its Russian or its
// translation is shown. The Russian bytes are made at compile time, and shownTexts starts out
// viewing them, so texts can be read before any lookup. lookUpGameTexts then points single entries
// at strings in translations, and useRussianTexts points them back.
void russianTextTooLong();  // not constexpr: calling it at compile time fails the build
}

namespace {

constexpr std::size_t longestText = 40;

struct Cp866Text {
    char bytes[longestText] = {};
    std::size_t length = 0;
    constexpr std::string_view view() const { return {bytes, length}; }
};

// The Russian texts in code page 866, made when the game is built.
constexpr std::array<Cp866Text, gameTextCount> russianTexts = [] {
    std::array<Cp866Text, gameTextCount> texts{};
    for (std::size_t index = 0; index < gameTextCount; ++index) {
        Cp866Text& text = texts[index];
        if (!encodeCp866(gameTextSources[index].russian, [&](char code) {
                // Reached only when a 41st byte would be written, which stops the build.
                if (text.length == longestText) game_texts_detail::russianTextTooLong();
                text.bytes[text.length++] = code;
            }))
            cp866_detail::characterMissingFromCodePage866();
    }
    return texts;
}();

constexpr std::array<std::string_view, gameTextCount> russianViews = [] {
    std::array<std::string_view, gameTextCount> views{};
    for (std::size_t index = 0; index < gameTextCount; ++index) views[index] = russianTexts[index].view();
    return views;
}();

// Views into russianTexts or translations, so a string there must not change while its entry here
// still shows it.
std::array<std::string_view, gameTextCount> shownTexts = russianViews;
std::array<std::string, gameTextCount> translations;
std::string shownHelpFileName = russianHelpFileName;

void lookUpHelpFileName() {
    const char* name = translated(russianHelpFileName);
    // A translated name that is not a plain file name is passed over for the Russian one.
    shownHelpFileName = isPlainFileName(name) ? name : russianHelpFileName;
}

}  // namespace

std::string_view shownGameText(std::size_t index) { return shownTexts[index]; }

std::string_view helpFileName() { return shownHelpFileName; }

void lookUpGameTexts() {
    // Empties the strings of an earlier lookup, since the loop appends to them.
    useRussianTexts();
    for (std::size_t index = 0; index < gameTextCount; ++index) {
        const TextSource& source = gameTextSources[index];
        const char* translation = translated(source.russian);
        if (std::strcmp(translation, source.russian) == 0 || !translationFault(source, translation).empty()) continue;
        std::string& text = translations[index];
        encodeCp866(translation, [&](char code) { text += code; });
        // Set only after the last byte is appended, as growing the string may move its bytes.
        shownTexts[index] = text;
    }
    lookUpHelpFileName();
}

void useRussianTexts() {
    // The views leave the translations before those are cleared.
    shownTexts = russianViews;
    for (std::string& text : translations) text.clear();
    shownHelpFileName = russianHelpFileName;
}
