// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/vga/screen_picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/video.h"
#include "hosts/vga/png_file.h"

namespace {

// Four digits is what the name's %04d pads to, so names up to here keep one length and sort by
// number.
constexpr int mostPictures = 9999;

std::string pictureName(const std::string& directory, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "kestrom-%04d.png", number);
    return directory + "/" + name;
}

}  // namespace

std::string saveNumberedPicture(const std::string& directory, std::span<const std::uint8_t, rasterBytes> pixels) {
    for (int number = 1; number <= mostPictures; ++number) {
        std::string path = pictureName(directory, number);
        // Taken by creating it: two pictures saved at once never share a name.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name moves on to the next number; another failure, such as a missing
        // directory, would meet every number alike.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return "";
        ::close(fd);
        // The PNG is written by path over the empty file that holds the name; on failure that file
        // is removed, freeing the number.
        if (writePng(path, rasterWidth, rasterHeight, pixels)) return path;
        ::unlink(path.c_str());
        return "";
    }
    return "";
}

bool writeScreenPicture(const std::string& path, const Font& font) {
    // 864,000 bytes (720 x 400 x 3), kept off the stack.
    auto pixels = std::make_unique<std::array<std::uint8_t, rasterBytes>>();
    rasterizePage(shownScreen().page, font, true, *pixels);
    return writePng(path, rasterWidth, rasterHeight, *pixels);
}
