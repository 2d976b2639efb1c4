#pragma once
// The component's messages for a command-line program: each text as one line on the error
// stream, returning at once. A modal box would stop a script that nobody watches.

#include <platform/Messages.h>

#include <cstddef>
#include <ostream>
#include <string>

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

// The text on one line, every control character escaped (\n, \r, \t, \xNN), so that
// no text can end a line early or forge a line of its own.
std::string OneLine(const std::string& text);

// A value as a report or message shows it: on one line as OneLine gives it and, when it is
// longer than kShownLength characters, cut there with its length told.
inline constexpr std::size_t kShownLength = 200;
std::string ShownLine(const std::string& text);

}  // namespace dunmere::cli
