// SPDX-License-Identifier: GPL-2.0-or-later
// The DOS text-file reader over any file contents, driven by any sequence of readField,
// skipLine, seekLineEnd, atFileEnd, close and reopen. Every operation is checked against the
// file's bytes: a field is the next bytes of the file, at most as many as asked, never 13, 10 or
// 26, and stops early only before 13, 10, 26 or the end; the position never goes back; skipLine
// ends right after a line end (13 10, 13 or 10) or at the end of the text; seekLineEnd passes
// only blanks and control codes; a closed file reads as ended and reports error 103 once.
//
// Input: one byte k, then k operation bytes, then the file's contents. An operation byte holds
// the operation in its low three bits and a field length in the other five.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "hosts/headless/headless_host.h"
#include "platform/text_file.h"

namespace {

constexpr int endOfText = 26;
constexpr int fileNotOpen = 103;

// The low three bits of an operation byte; the field lengths come from its other five bits.
enum Operation : std::uint8_t {
    shortField,  // readField(0-31)
    longField,   // readField(224-255)
    skipLineOperation,
    seekLineEndOperation,
    atFileEndOperation,
    closeOperation,
    reopenOperation,
    tripleField,  // readField(3), as the help file is read
};

// The contents live in a memory file, opened through its /proc path like a file on disk.
struct MemoryFile {
    int fd;
    std::string path;
};

const MemoryFile& memoryFile() {
    static const MemoryFile file = [] {
        int fd = memfd_create("kestrom-text-file-fuzz", 0);
        return MemoryFile{fd, "/proc/self/fd/" + std::to_string(fd)};
    }();
    return file;
}

struct Reader {
    std::string_view contents;
    TextFile& file;

    std::size_t position() const { return static_cast<std::size_t>(std::ftell(file.handle)); }
    int byteAt(std::size_t at) const { return at < contents.size() ? static_cast<unsigned char>(contents[at]) : EOF; }
    bool atTextEnd(std::size_t at) const { return byteAt(at) == EOF || byteAt(at) == endOfText; }
    bool atLineEnd(std::size_t at) const { return atTextEnd(at) || byteAt(at) == 13 || byteAt(at) == 10; }
    std::string_view between(std::size_t from, std::size_t to) const { return contents.substr(from, to - from); }
};

void checkField(const Reader& reader, std::uint8_t asked) {
    std::size_t before = reader.position();
    ShortString<255> field = readField(reader.file, asked);
    std::size_t after = reader.position();
    require(field.size() <= asked, "a field is at most as long as asked");
    require(field.view().find_first_of(std::string_view("\r\n\x1a", 3)) == std::string_view::npos,
            "a field holds no 13, 10 or 26");
    require(after == before + field.size(), "a field takes exactly its own bytes");
    require(field.view() == reader.between(before, after), "a field is the file's next bytes");
    require(field.size() == asked || reader.atLineEnd(after), "a short field stops only before 13, 10, 26 or the end");
}

void checkSkipLine(const Reader& reader) {
    std::size_t before = reader.position();
    skipLine(reader.file);
    std::size_t after = reader.position();
    require(after >= before, "skipLine never goes back");
    std::string_view skipped = reader.between(before, after);
    require(skipped.find(static_cast<char>(endOfText)) == std::string_view::npos, "skipLine never passes 26");
    std::size_t lineEnd = skipped.find_first_of("\r\n");
    if (lineEnd == std::string_view::npos) {
        require(reader.atTextEnd(after), "skipLine without a line end ends only at the end of the text");
    } else if (skipped[lineEnd] == '\n') {
        require(lineEnd + 1 == skipped.size(), "skipLine stops right after a 10 alone");
    } else {
        std::string_view rest = skipped.substr(lineEnd + 1);
        require(rest.empty() || rest == "\n", "skipLine stops after the first 13 and one 10");
        require(!rest.empty() || reader.byteAt(after) != '\n', "skipLine takes the 10 after a 13");
    }
}

void checkSeekLineEnd(const Reader& reader) {
    std::size_t before = reader.position();
    bool atEnd = seekLineEnd(reader.file);
    std::size_t after = reader.position();
    require(after >= before, "seekLineEnd never goes back");
    for (char c : reader.between(before, after)) {
        auto code = static_cast<unsigned char>(c);
        require(code <= 32 && code != 13 && code != 10 && code != endOfText,
                "seekLineEnd passes only codes up to 32 but 13, 10 and 26");
    }
    require(atEnd == reader.atLineEnd(after), "seekLineEnd is true exactly at 13, 10, 26 or the end");
    require(atEnd || reader.byteAt(after) > 32, "seekLineEnd stops at the first code above 32");
}

void checkAtFileEnd(const Reader& reader) {
    std::size_t before = reader.position();
    bool atEnd = atFileEnd(reader.file);
    require(reader.position() == before, "atFileEnd does not move");
    require(atEnd == reader.atTextEnd(before), "atFileEnd is true exactly at 26 or the end");
}

// Every operation on a closed file does nothing: it reads as ended and reports 103.
void checkClosedFile(TextFile& file, std::uint8_t operation, std::uint8_t asked) {
    bool readsNothing = false;
    switch (operation) {
    case skipLineOperation: skipLine(file); break;
    case seekLineEndOperation: require(seekLineEnd(file), "a closed file is at its line end"); break;
    case atFileEndOperation: require(atFileEnd(file), "a closed file is at its end"); break;
    case closeOperation: closeFile(file); break;
    default:
        require(readField(file, asked).empty(), "a closed file gives empty fields");
        readsNothing = asked == 0;  // a field of no characters touches no file: nothing to report
        break;
    }
    require(file.handle == nullptr, "an operation on a closed file does not open it");
    require(ioResult(file) == (readsNothing ? 0 : fileNotOpen), "an operation on a closed file reports 103");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input{data, size};
    std::size_t operationCount = input.next();
    FuzzInput operations{data + input.position, std::min(operationCount, size - input.position)};
    input.position += operations.size;
    std::string_view contents(reinterpret_cast<const char*>(data + input.position), size - input.position);

    const MemoryFile& memory = memoryFile();
    const std::string& path = memory.path;
    require(memory.fd >= 0 && ::ftruncate(memory.fd, 0) == 0, "the memory file can be emptied");
    require(::pwrite(memory.fd, contents.data(), contents.size(), 0) == static_cast<ssize_t>(contents.size()),
            "the memory file takes the contents");

    resetPlatform();
    TextFile file;
    file.onError = FileErrors::report;
    openRead(file, path);
    require(file.handle != nullptr && ioResult(file) == 0, "a regular file opens");
    Reader reader{contents, file};
    while (!operations.empty()) {
        std::uint8_t byte = operations.next();
        std::uint8_t operation = byte & 7, length = byte >> 3;
        std::uint8_t asked = operation == longField     ? static_cast<std::uint8_t>(255 - length)
                             : operation == tripleField ? 3
                                                        : length;
        if (operation == reopenOperation) {
            openRead(file, path);
            require(file.handle != nullptr && reader.position() == 0, "a reopened file starts at its beginning");
        } else if (file.handle == nullptr) {
            checkClosedFile(file, operation, asked);
            continue;
        } else if (operation == skipLineOperation) {
            checkSkipLine(reader);
        } else if (operation == seekLineEndOperation) {
            checkSeekLineEnd(reader);
        } else if (operation == atFileEndOperation) {
            checkAtFileEnd(reader);
        } else if (operation == closeOperation) {
            closeFile(file);
            require(file.handle == nullptr, "a closed file has no handle");
        } else {
            checkField(reader, asked);
        }
        require(ioResult(file) == 0, "reading a readable file never fails");
    }
    return 0;
}
