#include "platform/environment.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

namespace {

bool isFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string inDirectory(std::string_view dir, std::string_view name) {
    std::string path(dir);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace

std::string getEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? value : "";
}

std::string searchFile(std::string_view name, std::string_view dirs) {
    std::string self(name);
    if (isFile(self)) return self;
    if (name.empty()) return "";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string_view::npos) end = dirs.size();
        std::string candidate = inDirectory(dirs.substr(start, end - start), name);
        if (end > start && isFile(candidate)) return candidate;
        start = end + 1;
    }
    return "";
}

std::string executableDirectory() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) return "";
    return program.parent_path().string();
}
