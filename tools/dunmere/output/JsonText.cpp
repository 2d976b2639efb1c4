#include "output/JsonText.h"

#include <platform/TextEncoding.h>

namespace dunmere::cli {

void PutText(nlohmann::ordered_json& object, const std::string& field, const std::string& text) {
    const std::string utf8 = platform::AnsiToUtf8(text);
    object[field] = utf8;
    if (platform::Utf8ToAnsi(utf8) == text) return;
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xF];
    }
    object[field + "Hex"] = hex;
}

}  // namespace dunmere::cli
