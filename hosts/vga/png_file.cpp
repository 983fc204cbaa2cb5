// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/vga/png_file.h"

#include <zlib.h>

#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void appendBigEndian32(Bytes& out, std::uint32_t value) {
    // The highest byte goes first: 640, which is 0x280, is appended as 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: its length, type and data, and the CRC of type and data.
void appendChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    // The length counts the data alone, without the type or the CRC, so an empty chunk still takes
    // 12 bytes.
    appendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    // Kept as an index, since the inserts below may move the vector's storage and leave a pointer
    // dangling.
    std::size_t typeAt = out.size();
    // The array's fifth element is the literal's terminating zero, which must not reach the file.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    appendBigEndian32(out, static_cast<std::uint32_t>(crc));
}

// Each row behind filter type 0 (none), deflated.
bool compressRows(int width, int height, std::span<const std::uint8_t> pixels, Bytes& compressed) {
    std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    Bytes filtered;
    filtered.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        filtered.push_back(0);
        auto first = pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row));
        filtered.insert(filtered.end(), first, first + static_cast<std::ptrdiff_t>(rowBytes));
    }
    // The size goes into compress2 as the room available, here the worst case, and comes back as
    // the length really written; the second resize cuts off the unused tail.
    uLongf size = compressBound(static_cast<uLong>(filtered.size()));
    compressed.resize(size);
    if (compress2(compressed.data(), &size, filtered.data(), static_cast<uLong>(filtered.size()), Z_BEST_COMPRESSION) !=
        Z_OK)
        return false;
    compressed.resize(size);
    return true;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, std::span<const std::uint8_t> pixels) {
    // The signs are checked before the casts, where a negative number would turn huge.
    // compressRows slices the rows without any check of its own and relies on the exact size
    // tested here: a 2 x 2 picture needs 12 bytes.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return false;
    Bytes compressed;
    if (!compressRows(width, height, pixels, compressed)) return false;
    Bytes header;
    appendBigEndian32(header, static_cast<std::uint32_t>(width));
    appendBigEndian32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(file, "IHDR", header);
    appendChunk(file, "IDAT", compressed);
    appendChunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Flushing brings out a write error still hidden in the buffer. A failed open ends here as
    // false too, since the stream stays in its failed state.
    return static_cast<bool>(out.flush());
}
