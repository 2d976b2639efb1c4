#include <framework/vcl/SysUtils.h>

#include <platform/TextEncoding.h>

#include <array>
#include <charconv>

namespace platform::vcl {

namespace {

#ifdef _WIN32
// Windows takes "/" for a folder separator as well as "\".
constexpr const char* kPathDelimiters = "\\/:";
#else
// "\" and ":" are ordinary file-name characters here; "/" is the only delimiter.
constexpr const char* kPathDelimiters = "/";
#endif

}  // namespace

std::string IntToStr(int32_t value) {
    // to_chars works on the value itself, so INT32_MIN needs no negation that overflows.
    std::array<char, 12> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string ExtractFilePath(const std::string& fileName) {
    // By characters: the trail byte of a double-byte character may be a "\".
    const std::string::size_type last = platform::FindLastCharacterOf(fileName, kPathDelimiters);
    if (last == std::string::npos) return {};
    return fileName.substr(0, last + 1);
}

}  // namespace platform::vcl
