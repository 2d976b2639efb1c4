/*
 * Reads INI files through SQLGetPrivateProfileString, where the null arguments choose the
 * question: none reads a value, a null key lists a section's keys, and a null section lists the
 * sections. One read with a growing buffer serves all three, and list answers are then split at
 * their NULs.
 */
#include "UnixOdbcProfile.h"

#include <algorithm>
#include <cctype>

namespace platform::unixodbc {

namespace {

// A profile read into a buffer that grows until the answer fits.
std::string ProfileRead(const char* section, const char* key, const char* fileName) {
    std::string buffer(16 * 1024, '\0');
    while (true) {
        int length = SQLGetPrivateProfileString(section, key, "", buffer.data(),
                                                static_cast<int>(buffer.size()), fileName);
        if (length < 0) length = 0;
        // An answer within two bytes of the size may have been cut, so it is asked for again in a
        // buffer four times as large. At 16384 bytes a length of 16381 is accepted and 16382 is
        // not; growth ends at 16 MiB, where whatever came back is taken.
        if (static_cast<std::size_t>(length) + 2 < buffer.size() || buffer.size() >= (1u << 24)) {
            buffer.resize(std::min(static_cast<std::size_t>(length), buffer.size() - 1));
            return buffer;
        }
        buffer.resize(buffer.size() * 4);
    }
}

// A list answer: names, each closed by NUL.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\0', start);
        if (end == std::string::npos) end = list.size();
        // Empty names are skipped, so an extra closing NUL adds no entry.
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace

ConfigModeScope::ConfigModeScope(UWORD mode) {
    // Has to come before the set, which replaces the mode the destructor restores.
    SQLGetConfigMode(&previous_);
    SQLSetConfigMode(mode);
}

ConfigModeScope::~ConfigModeScope() { SQLSetConfigMode(previous_); }

std::string ReadValue(const char* section, const char* key, const char* fileName) {
    std::string value = ProfileRead(section, key, fileName);
    return value.substr(0, value.find('\0'));
}

std::vector<std::string> SectionsOf(const char* fileName) {
    return SplitList(ProfileRead(nullptr, nullptr, fileName));
}

std::vector<std::string> KeysOf(const char* section, const char* fileName) {
    return SplitList(ProfileRead(section, nullptr, fileName));
}

bool SameIniName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool ContainsIniName(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return SameIniName(n, name); });
}

}  // namespace platform::unixodbc
