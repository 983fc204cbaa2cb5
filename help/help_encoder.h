// SPDX-License-Identifier: GPL-2.0-or-later
// The help file's encoding: the help text, readable UTF-8 laid out as the game shows it, turned
// into the run of three-digit decimal code page 866 codes that the game's help viewer reads.
//
// The source is plain UTF-8 text, one row of the viewer per line:
// - a row holds at most 75 characters, each one code page 866 has; blanks at its end are dropped;
// - a line holding nothing but a form feed (Ctrl-L, U+000C) ends a page; a page holds at most
//   10 rows, blank rows at its end not counted;
// - a line may end in CR LF or LF.
// Each row is padded with blanks to 75 characters and each page with blank rows to 10, so that
// the viewer, which fills 75 columns a row and 10 rows a page, shows the text as laid out in the
// source. The text ends after its last character: blank rows and pages at the end are dropped,
// and the last row is not padded, so the closing prompt follows the last page at once.
#pragma once

#include <string>
#include <string_view>

struct HelpEncoding {
    std::string fields;  // the help file's content: "065066..."
    int errorLine = 0;   // the source line (from 1) that cannot be encoded; 0 when all went well
    std::string error;   // what is wrong with it
};

HelpEncoding encodeHelp(std::string_view source);
