// SPDX-License-Identifier: GPL-2.0-or-later
// The PNG writer's file read back with zlib: signature, chunk CRCs, header and the pixels.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "hosts/vga/png_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG keeps its integers most significant byte first, so 0, 0, 0, 13 reads as 13. The top byte is
// widened before its shift because a value of 0x80 or more would not fit a signed int; at + 3 must
// lie inside the bytes.
std::uint32_t bigEndian32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

TEST(PngFile, HoldsThePixelsInValidChunks) {
    const int width = 3, height = 2;
    Bytes pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::string path = (std::filesystem::temp_directory_path() / "kestrom-png-test.png").string();
    ASSERT_TRUE(writePng(path, width, height, pixels));
    std::ifstream in(path, std::ios::binary);
    Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The bytes are in memory by now, so a check that fails below leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10}));
    std::vector<std::string> types;
    Bytes deflated;
    // A chunk is length, type, data and CRC, so even an empty one takes 12 bytes; the first
    // follows the 8-byte signature.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        std::uint32_t length = bigEndian32(file, at);
        std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4), file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // The CRC covers type and data but not the length field, hence the start at at + 4 and the
        // 4 added to length.
        EXPECT_EQ(crc32(0, file.data() + at + 4, length + 4), bigEndian32(file, at + 8 + length)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(bigEndian32(file, at + 8), 3u);
            EXPECT_EQ(bigEndian32(file, at + 12), 2u);
            // Eight bits a channel, colour type 2 (RGB), then the standard compression and filter
            // methods and no interlacing.
            EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 16), file.begin() + static_cast<std::ptrdiff_t>(at + 21)),
                      (Bytes{8, 2, 0, 0, 0}));
        }
        if (type == "IDAT") deflated.insert(deflated.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                            file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        types.push_back(type);
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // Each row has a filter byte before its pixels: 2 * (1 + 9) = 20 bytes.
    Bytes rows(height * (1 + width * 3));
    uLongf size = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &size, deflated.data(), deflated.size()), Z_OK);
    ASSERT_EQ(size, rows.size());
    Bytes expected;
    for (int row = 0; row < height; ++row) {
        expected.push_back(0);  // no filter
        expected.insert(expected.end(), pixels.begin() + row * width * 3, pixels.begin() + (row + 1) * width * 3);
    }
    EXPECT_EQ(rows, expected);
}

TEST(PngFile, RefusesPixelsOfTheWrongCountAndAPathItCannotWrite) {
    // Four pixels need 12 bytes, so 11 is one short; the next call has the right count, which
    // leaves the path as its only reason to fail.
    EXPECT_FALSE(writePng("/tmp/kestrom-never.png", 2, 2, Bytes(11)));
    EXPECT_FALSE(writePng("/nonexistent-directory/x.png", 1, 1, Bytes(3)));
}

}  // namespace
