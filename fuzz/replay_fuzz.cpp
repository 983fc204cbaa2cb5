// SPDX-License-Identifier: GPL-2.0-or-later
// The replay reader over any text. It never fails but with one line saying what is wrong, and
// what it takes, written out again, reads back as the same replay.
//
// Input: one byte, then the text. When the byte is odd, every "check" line of the text is given
// the CRC-32 it should have first, so that the fuzzer gets past the checks to the lines they guard.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/replay_file.h"

namespace {

std::string withChecksMade(std::string_view text) {
    std::string made;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (line.starts_with("check ") && end != std::string_view::npos)
            made += replayCheckLine(crc32Update(0, made));
        else
            made += std::string(line) + (end == std::string_view::npos ? "" : "\n");
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view given(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string text = (data[0] & 1) != 0 ? withChecksMade(given) : std::string(given);
    ReplayOrError read = readReplay(text);
    if (!read.replay) {
        require(!read.error.empty(), "a refusal says what is wrong");
        require(read.error.find('\n') == std::string::npos, "a refusal is one line");
        return 0;
    }
    std::string written = replayText(*read.replay);
    ReplayOrError again = readReplay(written);
    require(again.replay.has_value(), "a replay written out reads again");
    require(replayText(*again.replay) == written, "a replay written out reads back the same");
    return 0;
}
