#include <component/AccessDSNCreateUnit.h>

#include <platform/Binding.h>

namespace AccessDSNCreateUnit {

namespace {

constexpr int32_t kBufferSizeGranule = 512;
constexpr int32_t kDefaultBufferSize = 2048;

}  // namespace

void TAccessDSNCreator::SetMaxBufferSize(int32_t value) {
    SetMaxBufferSizeWith(value, *platform::Current().messages);
}

void TAccessDSNCreator::SetMaxBufferSizeWith(int32_t value, platform::IMessages& messages) {
    // The signed remainder: zero and negative multiples are accepted as they are.
    if (value % kBufferSizeGranule == 0) {
        maxBufferSize_ = value;
        return;
    }
    // The designer gets no modal box while it streams or edits; a running application does.
    if (!ComponentState().Contains(platform::vcl::csDesigning))
        messages.ShowMessage(
            "Value of optMaxBufferSize MUST be a multiple of 512! Resetting value to default of 2048.");
    maxBufferSize_ = kDefaultBufferSize;
}

bool TAccessDSNCreator::VerifyParameters() {
    return VerifyParameters(*platform::Current().messages);
}

bool TAccessDSNCreator::VerifyParameters(platform::IMessages& messages) {
    // Only emptiness counts: a name of blanks is the installer's to judge.
    if (!dsnNameOrAlias_.empty()) return true;
    messages.MessageDlg("Property 'DSNNameOrAlias' must not be blank",
                        platform::TMsgDlgType::mtError, platform::mbOK, 0);
    return false;
}

}  // namespace AccessDSNCreateUnit
