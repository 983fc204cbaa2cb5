#include "platform/text_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime.h"

namespace {

constexpr int endOfText = 26;
constexpr int fileNotOpen = 103;

// The run-time error number a system error is reported as: 2, 3, 5 or 101.
int errorNumberFor(int systemError) {
    switch (systemError) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 101;
    default: return 5;
    }
}

void discard(TextFile& file);

// Stops the program, or keeps the first failure and drops the file.
void failWith(TextFile& file, int number) {
    if (file.onError == FileErrors::stop) runtimeError(number);
    if (file.error == 0) file.error = number;
    discard(file);
}

void fail(TextFile& file, int systemError) { failWith(file, errorNumberFor(systemError)); }

// The open handle; null (after the failure is handled) when the file is not open.
std::FILE* openHandle(TextFile& file) {
    if (!file.handle) failWith(file, fileNotOpen);
    return file.handle;
}

int peek(TextFile& file) {
    std::FILE* handle = openHandle(file);
    if (!handle) return EOF;
    int c = std::getc(handle);
    if (c == EOF) {
        if (std::ferror(handle)) fail(file, errno);
        return EOF;
    }
    std::ungetc(c, handle);
    return c;
}

void take(TextFile& file) { std::getc(file.handle); }

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t newFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void discard(TextFile& file) {
    if (file.handle) std::fclose(file.handle);
    if (file.writing && !file.temporaryPath.empty()) ::unlink(file.temporaryPath.c_str());
    file.handle = nullptr;
    file.writing = false;
    file.targetPath.clear();
    file.temporaryPath.clear();
}

}  // namespace

TextFile::~TextFile() { discard(*this); }

void openRead(TextFile& file, const std::string& path) {
    discard(file);
    // Non-blocking, so that a FIFO cannot hang the open; anything but a regular file is refused.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(file, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(file, S_ISDIR(info.st_mode) ? EISDIR : EACCES);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.handle = ::fdopen(fd, "rb");
    if (!file.handle) {
        int error = errno;
        ::close(fd);
        fail(file, error);
    }
}

void openWrite(TextFile& file, const std::string& path) {
    discard(file);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return fail(file, EACCES);
    std::string pattern = directoryOf(path) + "/." + baseNameOf(path) + ".XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return fail(file, errno);
    ::fchmod(fd, newFileMode());
    file.handle = ::fdopen(fd, "wb");
    if (!file.handle) {
        int error = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        return fail(file, error);
    }
    file.writing = true;
    file.targetPath = path;
    file.temporaryPath = pattern;
}

void closeFile(TextFile& file) {
    if (!openHandle(file)) return;
    if (!file.writing) {
        discard(file);
        return;
    }
    int error = 0;
    if (std::fflush(file.handle) != 0 || ::fsync(::fileno(file.handle)) != 0) error = errno;
    if (std::fclose(file.handle) != 0 && error == 0) error = errno;
    file.handle = nullptr;
    if (error == 0 && ::rename(file.temporaryPath.c_str(), file.targetPath.c_str()) != 0) error = errno;
    discard(file);  // removes the temporary file when the rename did not happen
    if (error != 0) fail(file, error);
}

ShortString<255> readField(TextFile& file, std::uint8_t maxChars) {
    ShortString<255> field;
    while (field.size() < maxChars) {
        int c = peek(file);
        if (c == EOF || c == 13 || c == endOfText) break;
        take(file);
        field.push(static_cast<char>(c));
    }
    return field;
}

void skipLine(TextFile& file) {
    for (;;) {
        int c = peek(file);
        if (c == EOF || c == endOfText) return;
        take(file);
        if (c == 13) break;
    }
    if (peek(file) == 10) take(file);
}

bool seekLineEnd(TextFile& file) {
    for (;;) {
        int c = peek(file);
        if (c == EOF || c == endOfText || c == 13) return true;
        if (c > 32) return false;
        take(file);
    }
}

bool atFileEnd(TextFile& file) {
    int c = peek(file);
    return c == EOF || c == endOfText;
}

void writeText(TextFile& file, std::string_view text) {
    std::FILE* handle = openHandle(file);
    if (!handle) return;
    if (!file.writing) return failWith(file, 105);  // file not open for output
    if (std::fwrite(text.data(), 1, text.size(), handle) != text.size()) fail(file, errno);
}

int ioResult(TextFile& file) {
    int number = file.error;
    file.error = 0;
    return number;
}

void writeLine(TextFile& file) { writeText(file, "\r\n"); }
