#include "output/CapturingMessages.h"

namespace dunmere::cli {

void CapturingMessages::ShowMessage(const std::string& text) { texts_.push_back(text); }

int32_t CapturingMessages::MessageDlg(const std::string& text, platform::TMsgDlgType /*type*/,
                                      platform::TMsgDlgButtons /*buttons*/,
                                      int32_t /*helpContext*/) {
    texts_.push_back(text);
    return platform::mbOK;
}

}  // namespace dunmere::cli
