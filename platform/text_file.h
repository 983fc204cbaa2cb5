// SPDX-License-Identifier: GPL-2.0-or-later
// DOS text files: lines end in 13 10 (a 10 alone, as Unix editors write, ends a line too), code 26
// ends the text, fields are read a few characters at a time. A file opened for writing is written
// to a temporary file beside the target and renamed over it on close, once the host has kept it
// (hostStoreFile), and the directory synced, so a failed write never destroys the old file and a
// power cut keeps the new one; the new file keeps the old one's mode and owner, a symbolic link
// keeps pointing at it, a link that leads to no file is refused (the write would create a file
// wherever it points), and a file without any write permission is not replaced. A reader may
// bound how far it reads. A failure stops the program with the run-time error report, unless the
// file is set to report it: then the first failure is kept for ioResult, the file is dropped (a
// half-written one removed) and every later operation on it does nothing until the next open.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/short_string.h"

enum class FileErrors { stop, report };

struct TextFile {
    FileErrors onError = FileErrors::stop;
    int error = 0;  // run-time error number of the first reported failure
    std::FILE* handle = nullptr;
    bool writing = false;
    std::string targetPath;        // where a written file lands on close
    std::string temporaryPath;     // what is being written meanwhile
    std::uint64_t bytesTaken = 0;  // read so far
    std::uint64_t byteLimit = 0;   // a read that would go beyond fails

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();  // an unclosed written file is discarded, the target left as it was
};

inline constexpr std::uint64_t noByteLimit = UINT64_MAX;

// A reader that looks at more than byteLimit bytes fails with run-time error 100, a file larger
// than that at once.
void openRead(TextFile& file, const std::string& path, std::uint64_t byteLimit = noByteLimit);
void openWrite(TextFile& file, const std::string& path);
void closeFile(TextFile& file);

// The file a write to path replaces: path itself, or the file its symbolic links lead to; empty
// when the links lead to no file, or cannot be followed. While a replay plays, the answer its game
// met (platform/replay.h), not the disk's.
std::string replacedFile(const std::string& path);

ShortString<255> readField(TextFile& file, std::uint8_t maxChars);  // stops before 13, 10 and 26
void skipLine(TextFile& file);     // past the next 13 and a 10 right after it, or a 10 alone
bool seekLineEnd(TextFile& file);  // skips codes up to 32 but 13 and 10; true at 13, 10, 26 or the end

bool atFileEnd(TextFile& file);  // true at 26 or the end

// The run-time error number of the first failure since the last call (0 for none); clears it.
int ioResult(TextFile& file);

// Runs operations on the file with its failures reported instead of stopping the program, then
// puts its mode back; gives the run-time error number of the first failure, 0 when all went well.
template <typename Operations>
int withReportedErrors(TextFile& file, Operations operations) {
    FileErrors previous = file.onError;
    file.onError = FileErrors::report;
    ioResult(file);  // a failure left unasked before is not these operations'
    operations(file);
    int error = ioResult(file);
    file.onError = previous;
    return error;
}

void writeText(TextFile& file, std::string_view text);
void writeLine(TextFile& file);  // 13 10
