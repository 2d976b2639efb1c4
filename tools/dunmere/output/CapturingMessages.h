#pragma once
// Messages kept instead of shown, in the order they came: the dry run reports them, and the
// options check turns the component's own notice into a usage error.

#include <platform/Messages.h>

#include <vector>

namespace dunmere::cli {

class CapturingMessages final : public platform::IMessages {
public:
    void ShowMessage(const std::string& text) override;
    int32_t MessageDlg(const std::string& text, platform::TMsgDlgType type,
                       platform::TMsgDlgButtons buttons, int32_t helpContext) override;

    const std::vector<std::string>& Texts() const { return texts_; }

private:
    std::vector<std::string> texts_;
};

}  // namespace dunmere::cli
