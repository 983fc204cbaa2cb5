// SPDX-License-Identifier: GPL-2.0-or-later
// The C library's way to map a file, which its gettext reads catalogues through. Emscripten's own
// answers -1 (MAP_FAILED) where the library looks for a null pointer, so a catalogue that exists
// would be read from address -1. Here the file is read into memory instead; a catalogue the
// library then refuses stays allocated, as a mapping would.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

extern "C" const unsigned char* __map_file(const char* path, std::size_t* size) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    unsigned char* bytes = nullptr;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        bytes = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(info.st_size)));
        std::size_t got = 0;
        while (bytes != nullptr && got < static_cast<std::size_t>(info.st_size)) {
            ssize_t read = ::read(fd, bytes + got, static_cast<std::size_t>(info.st_size) - got);
            if (read <= 0) {
                std::free(bytes);
                bytes = nullptr;
            } else {
                got += static_cast<std::size_t>(read);
            }
        }
        if (bytes != nullptr) *size = got;
    }
    ::close(fd);
    return bytes;
}
