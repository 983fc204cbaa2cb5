// SPDX-License-Identifier: GPL-2.0-or-later
// Where a test of the game's files plays: a fresh current directory, and PATH naming a second
// fresh directory only, while the object lives; then the previous current directory and PATH
// come back and both directories are removed.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "temp_directory.h"

struct PlayingDirectories {
    TempDirectory current, onPath;

    PlayingDirectories() {
        if (const char* path = std::getenv("PATH")) previousPath_ = path;
        ::setenv("PATH", onPath.path.c_str(), 1);
        std::filesystem::current_path(current.path);
    }
    ~PlayingDirectories() {
        std::filesystem::current_path(previousDirectory_);
        if (previousPath_)
            ::setenv("PATH", previousPath_->c_str(), 1);
        else
            ::unsetenv("PATH");
    }
    PlayingDirectories(const PlayingDirectories&) = delete;
    PlayingDirectories& operator=(const PlayingDirectories&) = delete;

private:
    std::filesystem::path previousDirectory_ = std::filesystem::current_path();
    std::optional<std::string> previousPath_;
};
