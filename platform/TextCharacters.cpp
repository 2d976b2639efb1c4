#include <platform/TextEncoding.h>

namespace platform {

std::size_t FindLastCharacterOf(std::string_view text, std::string_view set) {
    std::size_t last = std::string_view::npos;
    for (std::size_t at = 0; at < text.size(); at += CharacterLength(text.substr(at))) {
        // Only a character of length 1 is compared, so a trail byte equal to "\" is no match.
        if (CharacterLength(text.substr(at)) == 1 && set.find(text[at]) != std::string_view::npos)
            last = at;
    }
    return last;
}

bool EndsWithCharacter(std::string_view text, char c) {
    return !text.empty() && FindLastCharacterOf(text, std::string_view(&c, 1)) == text.size() - 1;
}

bool HoldsCharacterOf(std::string_view text, std::string_view set, bool controls) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text.substr(at));
        if (length == 1) {
            const auto c = static_cast<unsigned char>(text[at]);
            if (set.find(text[at]) != std::string_view::npos) return true;
            if (controls && (c < 0x20 || c == 0x7F)) return true;
        }
        at += length;
    }
    return false;
}

}  // namespace platform
