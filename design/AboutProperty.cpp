#include <design/AccessDSNCreateDesign.h>

#include <design/TavixAbout.h>

#include <platform/TextEncoding.h>
#include <framework/forms/Application.h>

#include <memory>

namespace AccessDSNCreateUnit {

namespace {

// The About box's texts; labels take "&" as an accelerator mark, so one meant to be seen is
// written "&&".
constexpr const char* kComponentName = "TAccessDSNCreator";
constexpr const char* kVersion = "1.0.2";
constexpr const char* kAuthor = "the dunmere developers";
constexpr const char* kHolder = "The dunmere developers";
constexpr const char* kWebAddress = "https://dunmere.example.org/";

// The copyright sign in the code page the labels are drawn in: the byte 0xA9 is "©" under
// 1252 but a katakana under 932, which has no copyright sign and gets "(C)".
std::string Copyright() { return platform::Utf8ToAnsi("\xC2\xA9").value_or("(C)") + " " + kHolder; }

}  // namespace

const platform::designer::TPropertyEditorClass& TAboutProperty::ClassType() {
    return platform::designer::PropertyEditorClass<TAboutProperty>("TAboutProperty");
}

platform::designer::PTypeInfo TAboutProperty::ClassInfo() {
    return platform::designer::ClassTypeInfo("TAboutProperty");
}

void TAboutProperty::Edit() {
    // Freed on every path, also when filling or showing the box fails.
    auto form = std::make_unique<TavixAbout::TTavixAboutForm>(&platform::forms::Application());
    form->SetLabels(kComponentName, kVersion, kAuthor, Copyright(), kWebAddress);
    form->ShowModal();
}

platform::designer::TPropertyAttributes TAboutProperty::GetAttributes() {
    using namespace platform::designer;
    return {paDialog, paMultiSelect, paReadOnly};
}

std::string TAboutProperty::GetValue() { return "(about)"; }

}  // namespace AccessDSNCreateUnit
