// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/vga/font_file.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Far above any console font (512 glyphs of 32 bytes and a Unicode table): a bound, so that a
// wrong path such as a huge file is refused instead of read whole.
constexpr std::size_t fontFileLimit = 1 << 20;

struct GzFile {
    gzFile file;
    ~GzFile() {
        if (file != nullptr) gzclose(file);
    }
};

// The file's bytes after gzip's decompression (a plain file reads as it is), or an error.
std::string readBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::strerror(errno);
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    GzFile in{gzopen(path.c_str(), "rb")};
    if (in.file == nullptr) return std::strerror(errno != 0 ? errno : ENOMEM);
    bytes.resize(fontFileLimit + 1);
    int count = gzread(in.file, bytes.data(), static_cast<unsigned>(bytes.size()));
    if (count < 0) return "not a readable gzip file";
    if (static_cast<std::size_t>(count) > fontFileLimit) return "larger than any font";
    bytes.resize(static_cast<std::size_t>(count));
    return {};
}

}  // namespace

std::string fontFilePath() {
    const char* chosen = std::getenv("KESTROM_FONT");
    return chosen != nullptr && *chosen != '\0' ? chosen : KESTROM_DEFAULT_FONT;
}

FontOrError readFontFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error = readBytes(path, bytes);
    FontOrError result = error.empty() ? parseFont(bytes) : FontOrError{{}, error};
    if (!result.font) result.error = "font " + path + ": " + result.error;
    return result;
}
