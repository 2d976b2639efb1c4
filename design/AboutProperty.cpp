#include <design/AccessDSNCreateDesign.h>

#include <design/TavixAbout.h>

#include <platform/forms/Application.h>

#include <memory>

namespace AccessDSNCreateUnit {

namespace {

// The About box's texts; labels take "&" as an accelerator mark, so one meant to be seen is
// written "&&".
constexpr const char* kComponentName = "TAccessDSNCreator";
constexpr const char* kVersion = "1.0.2";
constexpr const char* kAuthor = "the dunmere developers";
// The copyright sign in the 8-bit code page the labels are drawn in.
constexpr const char* kCopyright = "\xA9 The dunmere developers";
constexpr const char* kWebAddress = "https://dunmere.example.org/";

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
    form->SetLabels(kComponentName, kVersion, kAuthor, kCopyright, kWebAddress);
    form->ShowModal();
}

platform::designer::TPropertyAttributes TAboutProperty::GetAttributes() {
    using namespace platform::designer;
    return {paDialog, paMultiSelect, paReadOnly};
}

std::string TAboutProperty::GetValue() { return "(about)"; }

}  // namespace AccessDSNCreateUnit
