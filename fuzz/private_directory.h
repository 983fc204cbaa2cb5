// SPDX-License-Identifier: GPL-2.0-or-later
// The current directory while one fuzz input runs: a fresh directory of its own (in memory when
// the system has /dev/shm, so that writing files costs no disk), removed afterwards with the
// previous directory current again, so that the fuzzer's own paths, relative ones too, stay valid.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"

struct PrivateDirectory {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path path;

    PrivateDirectory() {
        std::filesystem::path parent = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                                 : std::filesystem::temp_directory_path();
        std::string pattern = (parent / "kestrom-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr, "a temporary directory can be made");
        path = pattern;
        std::filesystem::current_path(path);
    }
    ~PrivateDirectory() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
};
