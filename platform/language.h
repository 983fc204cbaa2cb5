// SPDX-License-Identifier: GPL-2.0-or-later
// The language of the game's texts, chosen the way gettext chooses it: LANGUAGE (a list such as
// "en" or "uk:en", honoured unless the locale is C or POSIX), then LC_ALL, LC_MESSAGES, LANG.
// The texts are written in Russian; a catalogue of the text domain "kestrom" translates them.
// Without a catalogue for the language, or with a broken one, every text stays Russian.
#pragma once

#include <string>

// The catalogue directory of this program: the one an install puts beside it (the build tree is
// laid out alike), else the directory the build was configured to install into.
std::string programCatalogueDirectory();

// Reads the catalogues from directory (holding LANGUAGE/LC_MESSAGES/kestrom.mo) in the language
// the locale variables name.
void useCatalogues(const std::string& directory);

// For a host without locale variables (the browser, which knows the page's language): the
// languages to look for, as LANGUAGE lists them ("en", "uk:en"), in place of the locale's.
void chooseLanguage(const std::string& languages);

// Back to no language chosen, as at program start: LANGUAGE as the program found it, the messages
// of the C locale, nothing looked up kept.
void forgetLanguageChoice();

// The language the texts are shown in: the chosen catalogue's ("en"), "ru" without one.
std::string textLanguage();

// The translation of a text (UTF-8), or the text itself when the catalogue has none.
const char* translated(const char* text);
