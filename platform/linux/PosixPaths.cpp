#include <platform/Paths.h>

#include <climits>

namespace platform {

bool IsAbsolutePath(const std::filesystem::path& path) { return path.has_root_directory(); }

std::filesystem::path AbsolutePath(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    if (path.empty() || IsAbsolutePath(path)) return path;
    return std::filesystem::absolute(path, error);
}

std::size_t MaxPathLength() { return PATH_MAX - 1; }

}  // namespace platform
