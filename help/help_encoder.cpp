// SPDX-License-Identifier: GPL-2.0-or-later
#include "help/help_encoder.h"

#include <cstdio>
#include <vector>

#include "platform/cp866.h"
#include "platform/utf8.h"

namespace {

constexpr std::size_t rowLength = 75;
constexpr std::size_t pageRows = 10;

struct Row {
    std::string text;  // code page 866
    // Kept with the row because page length is checked only after the whole source is read, and
    // that error must still name a line.
    int line;
};

using Page = std::vector<Row>;

std::string codePoint(char32_t ch) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
    return text;
}

// The line as code page 866, without its trailing blanks; false with the error set when it has
// a character code page 866 lacks.
bool encodeRow(std::string_view line, std::string& row, std::string& error) {
    // No step in the loop header: decodeUtf8 moves at past the character it reads, and start keeps
    // where that character began so the message can quote its bytes.
    for (std::size_t at = 0; at < line.size();) {
        std::size_t start = at;
        char32_t ch = decodeUtf8(line, at);
        int code = unicodeToCp866(ch);
        // Tested before the code page lookup's result, so that undecodable bytes are reported as
        // such and not as a missing character.
        if (ch == U'\uFFFD') {
            error = "not UTF-8 text";
            return false;
        }
        if (code < 0) {
            error = "\"" + std::string(line.substr(start, at - start)) + "\" (" + codePoint(ch) +
                    ") is not in code page 866";
            return false;
        }
        row += static_cast<char>(code);
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return true;
}

bool isBlank(const Row& row) { return row.text.empty(); }

void dropBlankRowsAtEnd(Page& page) {
    while (!page.empty() && isBlank(page.back())) page.pop_back();
}

void appendFields(std::string& fields, std::string_view text) {
    for (char c : text) {
        char field[4];
        // The inner cast keeps codes from 128 up from going negative where char is signed. Each
        // code then fills exactly three digits plus the terminator: 'A' gives "065", byte 0xE0
        // gives "224".
        std::snprintf(field, sizeof field, "%03u", static_cast<unsigned>(static_cast<unsigned char>(c)));
        fields += field;
    }
}

}  // namespace

HelpEncoding encodeHelp(std::string_view source) {
    HelpEncoding result;
    auto fail = [&](int line, std::string error) {
        result.fields.clear();
        result.errorLine = line;
        result.error = std::move(error);
        return result;
    };

    std::vector<Page> pages(1);
    int lineNumber = 0;
    for (std::size_t pos = 0; pos < source.size();) {
        std::size_t end = source.find('\n', pos);
        // A last line without a newline still counts; pos then lands past the end and stops the
        // loop.
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Compared after the CR is gone, so a page break may end in CR LF too. The line adds no
        // row but has been counted, which keeps later error lines right.
        if (line == "\f") {
            pages.emplace_back();
            continue;
        }
        Row row{"", lineNumber};
        std::string error;
        if (!encodeRow(line, row.text, error)) return fail(lineNumber, error);
        // Measured on the encoded row, one byte per character and trailing blanks gone: 75 letters
        // followed by 5 blanks pass.
        if (row.text.size() > rowLength)
            return fail(lineNumber, std::to_string(row.text.size()) + " characters in a row of at most " +
                                        std::to_string(rowLength));
        pages.back().push_back(std::move(row));
    }

    for (std::size_t i = 0; i < pages.size(); ++i) {
        dropBlankRowsAtEnd(pages[i]);
        // Index pageRows is the eleventh row, the first one too many; it may itself be blank when
        // text follows it.
        if (pages[i].size() > pageRows)
            return fail(pages[i][pageRows].line,
                        "page " + std::to_string(i + 1) + " has more than " + std::to_string(pageRows) + " rows");
    }
    while (!pages.empty() && pages.back().empty()) pages.pop_back();

    for (std::size_t i = 0; i < pages.size(); ++i) {
        bool lastPage = i + 1 == pages.size();
        // An empty page between others still yields 10 blank rows, 750 characters or 2250 digits.
        // A source with no text leaves no pages, so fields stays empty without an error.
        std::size_t rows = lastPage ? pages[i].size() : pageRows;
        for (std::size_t r = 0; r < rows; ++r) {
            std::string text = r < pages[i].size() ? pages[i][r].text : "";
            if (!(lastPage && r + 1 == rows)) text.resize(rowLength, ' ');
            appendFields(result.fields, text);
        }
    }
    return result;
}
