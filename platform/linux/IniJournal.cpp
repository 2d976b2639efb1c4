#include "IniJournal.h"

#include <charconv>
#include <cstdio>

namespace platform::unixodbc {

namespace {

constexpr std::string_view kMarker = "\n;dunmere-journal ";

// FNV-1a: the checksum only has to tell a whole text from a cut or mixed one.
std::uint64_t Checksum(std::string_view text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::string Trailer(std::string_view text, dev_t device, ino_t inode) {
    char line[128];
    std::snprintf(line, sizeof line, "%llu %llu %zu %016llx\n",
                  static_cast<unsigned long long>(device), static_cast<unsigned long long>(inode),
                  text.size(), static_cast<unsigned long long>(Checksum(text)));
    return std::string(kMarker) + line;
}

}  // namespace

std::string JournalOf(std::string_view text, dev_t device, ino_t inode) {
    std::string journal(text);
    journal += Trailer(text, device, inode);
    return journal;
}

std::optional<std::string> JournalText(std::string_view bytes, dev_t device, ino_t inode) {
    std::size_t at = bytes.rfind(kMarker);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view text = bytes.substr(0, at);
    if (bytes.substr(at) != Trailer(text, device, inode)) return std::nullopt;
    return std::string(text);
}

}  // namespace platform::unixodbc
