#include "output/StreamMessages.h"

namespace dunmere::cli {

std::string OneLine(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else if (c == '\t')
            line += "\\t";
        else if (u < 0x20 || u == 0x7F) {
            line += "\\x";
            line += kHex[u >> 4];
            line += kHex[u & 0xF];
        } else
            line += c;
    }
    return line;
}

std::string ShownLine(const std::string& text) {
    if (text.size() <= kShownLength) return OneLine(text);
    return OneLine(text.substr(0, kShownLength)) + "... (" + std::to_string(text.size()) +
           " characters)";
}

void StreamMessages::ShowMessage(const std::string& text) {
    err_ << "dunmere: " << OneLine(text) << '\n' << std::flush;
}

int32_t StreamMessages::MessageDlg(const std::string& text, platform::TMsgDlgType type,
                                   platform::TMsgDlgButtons buttons, int32_t /*helpContext*/) {
    err_ << (type == platform::TMsgDlgType::mtError ? "dunmere: error: " : "dunmere: ")
         << OneLine(text) << '\n'
         << std::flush;
    // Nobody can press a button: answer with the first one offered.
    for (uint32_t bit = 1; bit != 0 && bit <= platform::mbHelp; bit <<= 1)
        if (buttons & bit) return static_cast<int32_t>(bit);
    return 0;
}

}  // namespace dunmere::cli
