#include "StreamMessages.h"

namespace dunmere::cli {

std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
    return line;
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
    // Reached when no bit up to mbHelp is set, as with an empty button set.
    return 0;
}

}  // namespace dunmere::cli
