// SPDX-License-Identifier: GPL-2.0-or-later
// What the fuzz targets share: the fuzzer's input read as a stream of bytes (zeros once it is
// used up), and the check that aborts with a message when an invariant breaks, so that libFuzzer
// keeps the input that broke it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

struct FuzzInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;

    bool empty() const { return position >= size; }
    std::uint8_t next() { return empty() ? 0 : data[position++]; }
    std::uint32_t next32() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) value |= std::uint32_t{next()} << shift;
        return value;
    }
};

inline void require(bool condition, const char* invariant) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}
