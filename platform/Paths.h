#pragma once
// Paths as the system takes them: made absolute by the system's own rule, and how long one
// may be. The paths are the file system's (wide on Windows: platform/TextEncoding.h).

#include <cstddef>
#include <filesystem>
#include <system_error>

namespace platform {

// An absolute path unchanged; any other made absolute against the current folder. On Windows
// that is the system's rule (GetFullPathNameW): "\data\a.mdb" on the current drive, "C:a.mdb"
// in that drive's current folder, and "\\server\share\a.mdb" absolute already. The error is
// set (and the path empty) when the system cannot make it absolute.
std::filesystem::path AbsolutePath(const std::filesystem::path& path, std::error_code& error);

// Whether the path is absolute by the system's rule.
bool IsAbsolutePath(const std::filesystem::path& path);

// The most characters a path may have: MAX_PATH less its closing NUL on Windows, which the
// drivers and the installer take, PATH_MAX less its NUL on Linux.
std::size_t MaxPathLength();

}  // namespace platform
