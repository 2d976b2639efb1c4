#include "IniJournal.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace platform::unixodbc {

namespace {

constexpr std::string_view kBegin = "\n;dunmere-journal begin ";
constexpr std::string_view kEnd = ";dunmere-journal end ";
constexpr std::size_t kBytesPerLine = 64;  // 128 hex digits: far below unixODBC's 999

// FNV-1a: the checksum only has to tell a whole text from a cut or mixed one.
std::uint64_t Checksum(std::string_view text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string EndLine(std::string_view text) {
    char line[80];
    std::snprintf(line, sizeof line, "%zu %016llx\n", text.size(),
                  static_cast<unsigned long long>(Checksum(text)));
    return std::string(kEnd) + line;
}

bool IsHexLine(std::string_view line) {
    if (line.empty() || line[0] != ';') return false;
    for (char c : line.substr(1))
        if (HexValue(c) < 0) return false;
    return true;
}

}  // namespace

std::size_t JournalOffset(std::size_t textSize, std::size_t oldSize) {
    return textSize > oldSize ? textSize : oldSize;
}

std::string JournalBlock(std::string_view text, std::size_t oldSize) {
    std::string block;
    block += kBegin;
    block += std::to_string(oldSize);
    block += '\n';
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t at = 0; at < text.size(); at += kBytesPerLine) {
        block += ';';
        for (std::size_t i = at; i < text.size() && i < at + kBytesPerLine; ++i) {
            auto byte = static_cast<unsigned char>(text[i]);
            block += kDigits[byte >> 4];
            block += kDigits[byte & 15];
        }
        block += '\n';
    }
    block += EndLine(text);
    return block;
}

JournalState FindJournal(std::string_view bytes) {
    JournalState state;
    const std::size_t begin = bytes.rfind(kBegin);
    if (begin == std::string_view::npos) return state;
    std::size_t at = begin + kBegin.size();
    std::size_t lineEnd = bytes.find('\n', at);
    if (lineEnd == std::string_view::npos) return state;
    std::size_t oldSize = 0;
    auto [end, error] = std::from_chars(bytes.data() + at, bytes.data() + lineEnd, oldSize);
    if (error != std::errc() || end != bytes.data() + lineEnd || oldSize > begin) return state;
    std::string text;
    for (at = lineEnd + 1; at < bytes.size(); at = lineEnd + 1) {
        lineEnd = bytes.find('\n', at);
        std::string_view line = bytes.substr(
            at, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - at);
        if (lineEnd == std::string_view::npos) {
            // The write stopped in this line: one of the journal's, or not ours at all.
            if (!IsHexLine(line) && !std::string_view(kEnd).starts_with(line) &&
                !line.starts_with(kEnd))
                return state;
            break;
        }
        if (line.starts_with(kEnd)) {
            if (lineEnd + 1 != bytes.size() || bytes.substr(at) != EndLine(text)) return state;
            state.kind = JournalState::Whole;
            state.text = std::move(text);
            return state;
        }
        if (!IsHexLine(line) || line.size() % 2 != 1) return state;
        for (std::size_t i = 1; i < line.size(); i += 2)
            text += static_cast<char>(HexValue(line[i]) * 16 + HexValue(line[i + 1]));
    }
    state.kind = JournalState::CutShort;
    state.oldSize = oldSize;
    return state;
}

}  // namespace platform::unixodbc
