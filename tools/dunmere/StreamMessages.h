#pragma once
// The component's messages for a command-line program: each text as one line on the error
// stream, returning at once. A modal box would stop a script that nobody watches.

#include <platform/Messages.h>

#include <ostream>

namespace dunmere::cli {

class StreamMessages final : public platform::IMessages {
public:
    explicit StreamMessages(std::ostream& err) : err_(err) {}
    void ShowMessage(const std::string& text) override;
    int32_t MessageDlg(const std::string& text, platform::TMsgDlgType type,
                       platform::TMsgDlgButtons buttons, int32_t helpContext) override;

private:
    std::ostream& err_;
};

// The text on one line: line breaks become blanks.
std::string OneLine(const std::string& text);

}  // namespace dunmere::cli
