// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/text_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string_view>

#include "platform/host.h"
#include "platform/replay.h"
#include "platform/runtime.h"

namespace {

constexpr int endOfText = 26;
constexpr int carriageReturn = 13;
constexpr int lineFeed = 10;  // ends a line alone too, as a Unix editor writes it
constexpr int readFailure = 100;
constexpr int fileNotOpen = 103;
constexpr int linksFollowedAtMost = 40;  // as many as the system follows in a path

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
    if (file.bytesTaken == file.byteLimit) {
        failWith(file, readFailure);  // longer than the reader allows
        return EOF;
    }
    return c;
}

void take(TextFile& file) {
    std::getc(file.handle);
    ++file.bytesTaken;
}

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

// The file a path names once symbolic links in its last part are followed (it need not exist):
// a write replaces that file and leaves the links as they are. Gives a system error or 0.
int followLinks(std::string path, std::string& target) {
    for (int hop = 0; hop <= linksFollowedAtMost; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT) return errno;
            target = path;
            return 0;
        }
        if (!S_ISLNK(info.st_mode)) {
            target = path;
            return 0;
        }
        char link[4096];
        ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        if (length < 0) return errno;
        if (static_cast<std::size_t>(length) == sizeof link) return ENAMETOOLONG;
        std::string next(link, static_cast<std::size_t>(length));
        std::size_t slash = path.rfind('/');
        path = next.front() == '/' || slash == std::string::npos ? next : path.substr(0, slash + 1) + next;
    }
    return ELOOP;
}

// Whether an existing file may be replaced. Its write bits are the owner's guard against
// overwriting, so they count for a process that the system would let write anyway (root).
bool mayReplace(const std::string& path, const struct stat& info) {
    return (info.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A file is written under ".NAME.PID.XXXXXX" beside its target.
std::string temporaryPrefix(const std::string& target) { return "." + baseNameOf(target) + "."; }

bool isProcessGone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the temporary files of earlier writes of the target whose process has ended (killed
// during a write, it had no chance to remove them). A file whose name does not hold a pid is
// nobody's to remove.
void removeStaleTemporaries(const std::string& target) {
    std::string directory = directoryOf(target);
    std::string prefix = temporaryPrefix(target);
    DIR* entries = ::opendir(directory.c_str());
    if (!entries) return;
    while (const dirent* entry = ::readdir(entries)) {
        std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        std::string_view rest = name.substr(prefix.size());  // PID.XXXXXX
        std::size_t dot = rest.find('.');
        if (dot == 0 || dot == std::string_view::npos || rest.size() - dot - 1 != 6) continue;
        std::string_view digits = rest.substr(0, dot);
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
        if (isProcessGone(static_cast<pid_t>(std::stol(std::string(digits)))))
            ::unlink((directory + "/" + std::string(name)).c_str());
    }
    ::closedir(entries);
}

// The temporary file keeps what the replaced file had: its mode, and its owner where the
// process may give it away; a new file gets the mode the umask leaves.
void takeOverAttributes(int fd, const struct stat* replaced) {
    if (!replaced) {
        ::fchmod(fd, newFileMode());
        return;
    }
    int notAllowed = ::fchown(fd, replaced->st_uid, replaced->st_gid);  // then it stays the player's
    (void)notAllowed;
    ::fchmod(fd, replaced->st_mode & 07777);  // after the owner: a change of owner clears set-id bits
}

// Makes a rename in the directory last through a power cut. A file system that cannot sync a
// directory (EINVAL) keeps its entries by its own means.
int syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    ::close(fd);
    return error;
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

void openRead(TextFile& file, const std::string& path, std::uint64_t byteLimit) {
    discard(file);
    file.bytesTaken = 0;
    file.byteLimit = byteLimit;
    if (std::FILE* replayed = openReplayedFile(path)) {
        // The recorded bytes are refused for their size as the file on the disk was.
        bool tooLarge = std::fseek(replayed, 0, SEEK_END) == 0 && std::ftell(replayed) > 0 &&
                        static_cast<std::uint64_t>(std::ftell(replayed)) > byteLimit;
        if (tooLarge) {
            std::fclose(replayed);
            return failWith(file, readFailure);
        }
        std::rewind(replayed);
        file.handle = replayed;
        return;
    }
    // Non-blocking, so that a FIFO cannot hang the open; anything but a regular file is refused.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(file, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(file, S_ISDIR(info.st_mode) ? EISDIR : EACCES);
    }
    if (static_cast<std::uint64_t>(info.st_size) > byteLimit) {  // refused before a byte is shown
        ::close(fd);
        return failWith(file, readFailure);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.handle = ::fdopen(fd, "rb");
    if (!file.handle) {
        int error = errno;
        ::close(fd);
        fail(file, error);
    }
}

std::string replacedFile(const std::string& path) {
    if (std::optional<std::string> replayed = replayedReplacement(path)) return *replayed;
    std::string target;
    struct stat info {};
    if (followLinks(path, target) != 0 || (target != path && ::stat(target.c_str(), &info) != 0)) target.clear();
    noteReplacement(path, target);
    return target;
}

void openWrite(TextFile& file, const std::string& path) {
    discard(file);
    if (replayingSaves() &&
        isSavedGameName(path)) {  // a replay writes nothing: what the save answered comes at the close
        file.handle = std::fopen("/dev/null", "wb");
        file.writing = true;
        file.targetPath = path;
        return;
    }
    noteSaveStarted(path);
    std::string target;
    if (int error = followLinks(path, target)) return fail(file, error);
    struct stat info {};
    bool replaces = ::stat(target.c_str(), &info) == 0;
    // A link that leads to no file would have the write create one wherever it points, chosen by
    // anyone who may plant a link in a shared directory: through a link, only a file is replaced.
    if (!replaces && target != path) return fail(file, EACCES);
    if (replaces && (!S_ISREG(info.st_mode) || !mayReplace(target, info))) return fail(file, EACCES);
    removeStaleTemporaries(target);
    std::string pattern = directoryOf(target) + "/" + temporaryPrefix(target) + std::to_string(::getpid()) + ".XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return fail(file, errno);
    takeOverAttributes(fd, replaces ? &info : nullptr);
    file.handle = ::fdopen(fd, "wb");
    if (!file.handle) {
        int error = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        return fail(file, error);
    }
    file.writing = true;
    file.targetPath = target;
    file.temporaryPath = pattern;
}

namespace {

void closeOnDisk(TextFile& file) {
    if (!openHandle(file)) return;
    if (!file.writing) {
        discard(file);
        return;
    }
    int error = 0;
    if (std::fflush(file.handle) != 0 || ::fsync(::fileno(file.handle)) != 0) error = errno;
    if (std::fclose(file.handle) != 0 && error == 0) error = errno;
    file.handle = nullptr;
    if (error == 0 && !hostStoreFile(file.temporaryPath, file.targetPath)) error = EIO;
    if (error == 0 && ::rename(file.temporaryPath.c_str(), file.targetPath.c_str()) != 0) error = errno;
    if (error == 0) {
        file.temporaryPath.clear();  // renamed: nothing left to remove
        error = syncDirectory(directoryOf(file.targetPath));
    }
    discard(file);  // removes the temporary file when the rename did not happen
    if (error != 0) fail(file, error);
}

// A save while a replay plays: it fails as it failed when the game was recorded, or not at all.
void closeReplayedSave(TextFile& file) {
    std::string target = file.targetPath;
    discard(file);
    if (int error = replayedSaveResult(target)) failWith(file, error);
}

}  // namespace

void closeFile(TextFile& file) {
    if (replayingSaves() && file.writing && isSavedGameName(file.targetPath)) return closeReplayedSave(file);
    closeOnDisk(file);
    noteSaveEnded(file.error);  // a recording keeps how a save of a game ended
}

ShortString<255> readField(TextFile& file, std::uint8_t maxChars) {
    ShortString<255> field;
    while (field.size() < maxChars) {
        int c = peek(file);
        if (c == EOF || c == carriageReturn || c == lineFeed || c == endOfText) break;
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
        if (c == lineFeed) return;
        if (c == carriageReturn) break;
    }
    if (peek(file) == lineFeed) take(file);
}

bool seekLineEnd(TextFile& file) {
    for (;;) {
        int c = peek(file);
        if (c == EOF || c == endOfText || c == carriageReturn || c == lineFeed) return true;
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
