#pragma once
// A window system that shows nothing: it records the forms' windows and the file dialogs it is
// asked for, and a test scripts what the user does while one is shown.
//
// Text measure, a fixed rule: a label text is as wide as the characters it draws times the
// absolute value of the font's height, and as high as that height; "&&" draws one "&", a single
// "&" draws nothing. A test may give widths of its own for chosen texts (widthOf).

#include <framework/forms/Dialogs.h>
#include <framework/forms/Form.h>
#include <framework/forms/WindowSystem.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::forms::testing {

// The dialog's settings as they were when it was shown.
struct ShownOpenDialog {
    std::string fileName;
    std::string filter;
    TOpenOptions options;
    std::string title;
    std::string initialDir;
    std::string defaultExt;
    std::int32_t filterIndex = 0;
    TWindowHandle owner = 0;
    const platform::vcl::TComponent* dialogOwner = nullptr;
};

// What the user does in a file dialog: confirm a file (its full path) or cancel.
struct OpenDialogAnswer {
    bool confirm = false;
    std::string fileName;
};

class RecordingWindowSystem final : public IWindowSystem {
public:
    RecordingWindowSystem();
    ~RecordingWindowSystem() override;

    TTextSize MeasureLabel(const std::string& text, const TFont& font) override;
    std::unique_ptr<IFormWindow> CreateFormWindow(TForm& form) override;
    bool ExecuteOpenDialog(TOpenDialog& dialog, TWindowHandle owner) override;

    // The rule's width of a text in a font.
    static std::int32_t RuleWidth(const std::string& text, const TFont& font);

    // Widths given by the test, by text, in place of the rule's.
    std::map<std::string, std::int32_t> widthOf;
    // Runs when a text is measured, before the answer (a test may throw from here).
    std::function<void(const std::string& text)> onMeasure;

    // What the user does while a form is shown modally; when not set, the user presses Enter.
    // After it returns, a form whose modal result is still unset is closed as by its close
    // command.
    std::function<void(TForm& form)> onShowModal;
    std::vector<std::string> modalCaptions;  // each modal show's form caption
    int windowsCreated = 0;
    int windowsAlive = 0;

    // Runs while a file dialog is shown, before the answer (a test may throw from here).
    std::function<void(TOpenDialog& dialog)> onOpenDialog;
    OpenDialogAnswer openDialogAnswer;
    std::vector<ShownOpenDialog> openDialogs;

private:
    ScopedWindowSystem bound_{*this};
};

}  // namespace platform::forms::testing
