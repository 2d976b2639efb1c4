#include "ConsoleMessages.h"

#include <cstdio>

namespace platform {

namespace {

// One line whatever the text holds, so that a log reader sees one message per line.
void WriteLine(const char* prefix, const std::string& text) {
    std::string line = prefix;
    for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

const char* Prefix(TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::mtError: return "error: ";
        case TMsgDlgType::mtWarning: return "warning: ";
        default: return "";
    }
}

}  // namespace

void ConsoleMessages::ShowMessage(const std::string& text) { WriteLine("", text); }

int32_t ConsoleMessages::MessageDlg(const std::string& text, TMsgDlgType type,
                                    TMsgDlgButtons buttons, int32_t /*helpContext*/) {
    WriteLine(Prefix(type), text);
    // Nobody can press a button: answer with the first one offered.
    for (uint32_t bit = 1; bit != 0 && bit <= mbHelp; bit <<= 1)
        if (buttons & bit) return static_cast<int32_t>(bit);
    return 0;
}

}  // namespace platform
