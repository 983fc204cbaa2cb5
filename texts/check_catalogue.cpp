// SPDX-License-Identifier: GPL-2.0-or-later
// The build's tool for the catalogues of the game's texts.
//   check_catalogue template FILE         writes the catalogue template: every text, untranslated
//   check_catalogue russian FILE          writes the Russian catalogue: every text as it stands
//   check_catalogue DIRECTORY LANGUAGE    checks DIRECTORY/LANGUAGE/LC_MESSAGES/kestrom.mo: each
//                                         translation in code page 866 and fitting its cells
// Exit status 1, with a line for each text that does not fit, when the check fails.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/language.h"
#include "texts/game_texts.h"
#include "texts/translation_fit.h"

namespace {

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

void writeEntry(std::ostream& out, std::string_view comment, std::string_view text, bool russian) {
    out << "\n#. " << comment << "\nmsgid " << quoted(text) << "\nmsgstr " << quoted(russian ? text : "") << "\n";
}

// The header entries: the Russian catalogue is complete as made; the template waits for its
// translator's details.
constexpr const char* russianHeader = R"(msgid ""
msgstr ""
"Project-Id-Version: kestrom\n"
"PO-Revision-Date: 2026-12-20 00:00+0000\n"
"Last-Translator: kestrom developers\n"
"Language-Team: Russian\n"
"Language: ru\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
)";
constexpr const char* templateHeader = R"(msgid ""
msgstr ""
"Project-Id-Version: kestrom\n"
"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
"Last-Translator: \n"
"Language-Team: \n"
"Language: \n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
)";

// The room a translation has, in the words of the template's comments.
std::string roomOf(const TextSource& source) {
    std::string cells = std::to_string(*cellsOf(source.russian)) + " cells";
    switch (source.fit) {
    case Fit::upTo: return "at most " + cells;
    case Fit::exactly: return "exactly " + cells;
    case Fit::spoken: return "any length, never shown";
    }
    return {};
}

int writeCatalogue(const char* path, bool russian) {
    std::ofstream out(path, std::ios::binary);
    out << "# The texts of kestrom, in the Russian the game writes them in. Several words spell the\n"
           "# Cyrillic \"р\" with the Latin \"p\": the texts to translate are exactly as they stand.\n"
        << (russian ? russianHeader : templateHeader);
    for (const TextSource& source : gameTextSources)
        writeEntry(out, std::string(source.place) + ": " + roomOf(source), source.russian, russian);
    writeEntry(out, "the help file of this language, kestrom.LANGUAGE.hlp", russianHelpFileName, russian);
    out.close();
    if (!out) {
        std::cerr << "check_catalogue: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

int check(const char* directory, const char* language) {
    useCatalogues(directory);
    chooseLanguage(language);
    int faults = 0;
    for (const TextSource& source : gameTextSources) {
        const char* translation = translated(source.russian);
        if (std::strcmp(translation, source.russian) == 0) continue;  // shown in Russian
        std::string fault = translationFault(source, translation);
        if (fault.empty()) continue;
        std::cerr << language << ".po: " << fault << "\n";
        ++faults;
    }
    std::string_view helpFile = translated(russianHelpFileName);
    if (!isPlainFileName(helpFile)) {
        std::cerr << language << ".po: \"" << russianHelpFileName << "\" as \"" << helpFile
                  << "\": not a plain file name\n";
        ++faults;
    }
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "template") == 0) return writeCatalogue(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "russian") == 0) return writeCatalogue(argv[2], true);
    if (argc == 3) return check(argv[1], argv[2]);
    std::fputs("usage: check_catalogue template FILE | russian FILE | DIRECTORY LANGUAGE\n", stderr);
    return 2;
}
