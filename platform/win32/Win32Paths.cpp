#include <platform/Paths.h>

#include <windows.h>

#include <string>

namespace platform {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

// A drive with its root folder, or two separators (a share, or "\\?\"). libstdc++ takes
// "\\server" for a root folder and would put the current drive before it.
bool IsAbsolutePath(const std::filesystem::path& path) {
    const std::wstring& text = path.native();
    if (text.size() >= 3 && text[1] == L':' && IsSeparator(text[2])) return true;
    return text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1]);
}

std::filesystem::path AbsolutePath(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    if (path.empty() || IsAbsolutePath(path)) return path;
    const std::wstring& text = path.native();
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFullPathNameW(text.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            error = std::error_code(static_cast<int>(::GetLastError()), std::system_category());
            return {};
        }
        if (length < full.size()) {
            full.resize(length);
            return std::filesystem::path(full);
        }
        full.resize(length);
    }
}

std::size_t MaxPathLength() { return MAX_PATH - 1; }

}  // namespace platform
