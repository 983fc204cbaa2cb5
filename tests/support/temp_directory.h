// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh directory under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Gives a test its own directory: the constructor creates it, file() fills it and the destructor
// removes it, so the paths handed out are of use only while the object lives.
struct TempDirectory {
    std::filesystem::path path;

    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrom-test-XXXXXX").string();
        // mkdtemp writes the final name over the six X's, so it needs a writable buffer.
        path = ::mkdtemp(pattern.data());
    }
    ~TempDirectory() { std::filesystem::remove_all(path); }

    std::string file(const std::string& name, const std::string& content) const {
        std::filesystem::path full = path / name;
        std::filesystem::create_directories(full.parent_path());
        // The unnamed stream closes at the end of this statement, so the content is written out
        // before the path is returned.
        std::ofstream(full, std::ios::binary) << content;
        return full.string();
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
