#include "RecordingWindowSystem.h"

#include <cstdlib>

namespace platform::forms::testing {

namespace {

class RecordingFormWindow final : public IFormWindow {
public:
    RecordingFormWindow(RecordingWindowSystem& system, TForm& form, TWindowHandle handle)
        : system_(system), form_(form), handle_(handle) {
        ++system_.windowsCreated;
        ++system_.windowsAlive;
    }
    ~RecordingFormWindow() override { --system_.windowsAlive; }

    TWindowHandle Handle() const override { return handle_; }

    void RunModal() override {
        system_.modalCaptions.push_back(form_.GetCaption());
        if (system_.onShowModal) {
            system_.onShowModal(form_);
        } else {
            form_.DialogKey(nullptr);
        }
        if (form_.GetModalResult() == mrNone) form_.Close();
    }
    void Hide() override {}
    void FormChanged() override {}
    void ControlChanged(const TControl&) override {}

private:
    RecordingWindowSystem& system_;
    TForm& form_;
    TWindowHandle handle_;
};

}  // namespace

RecordingWindowSystem::RecordingWindowSystem() = default;
RecordingWindowSystem::~RecordingWindowSystem() = default;

std::int32_t RecordingWindowSystem::RuleWidth(const std::string& text, const TFont& font) {
    std::int32_t drawn = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // "&&" draws one ampersand; a single one only marks the next character.
            if (i + 1 < text.size() && text[i + 1] == '&') {
                ++drawn;
                ++i;
            }
            continue;
        }
        ++drawn;
    }
    return drawn * std::abs(font.Height);
}

TTextSize RecordingWindowSystem::MeasureLabel(const std::string& text, const TFont& font) {
    if (onMeasure) onMeasure(text);
    auto given = widthOf.find(text);
    const std::int32_t width = given != widthOf.end() ? given->second : RuleWidth(text, font);
    return {width, std::abs(font.Height)};
}

std::unique_ptr<IFormWindow> RecordingWindowSystem::CreateFormWindow(TForm& form) {
    // Handles that no real window has: odd and high.
    const TWindowHandle handle = 0x7F000001u + 2u * static_cast<TWindowHandle>(windowsCreated);
    return std::make_unique<RecordingFormWindow>(*this, form, handle);
}

bool RecordingWindowSystem::ExecuteOpenDialog(TOpenDialog& dialog, TWindowHandle owner) {
    openDialogs.push_back({dialog.FileName, dialog.Filter, dialog.Options, dialog.Title,
                           dialog.InitialDir, dialog.DefaultExt, dialog.FilterIndex, owner,
                           dialog.Owner()});
    if (onOpenDialog) onOpenDialog(dialog);
    if (!openDialogAnswer.confirm) return false;
    dialog.FileName = openDialogAnswer.fileName;
    return true;
}

}  // namespace platform::forms::testing
