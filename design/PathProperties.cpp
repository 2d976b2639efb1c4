#include <design/AccessDSNCreateDesign.h>

#include <framework/forms/Application.h>
#include <framework/forms/Dialogs.h>

#include <memory>

namespace AccessDSNCreateUnit {

namespace {

using platform::forms::TOpenDialog;
using platform::forms::TOpenOptions;

// Proposes the property's text, and stores a confirmed file's full path through the editor,
// which stores it through the property's setter. Nothing else is set on the dialog.
void EditPathInDialog(platform::designer::TPropertyEditor& editor, const char* filter) {
    // The application is the owner, but the unique_ptr frees the dialog at the end of each edit,
    // even when an exception leaves the function.
    auto dialog = std::make_unique<TOpenDialog>(&platform::forms::Application());
    dialog->FileName = editor.GetValue();
    dialog->Filter = filter;
    // Adds to the options the dialog starts with instead of replacing them.
    dialog->Options = dialog->Options + TOpenOptions{platform::forms::ofPathMustExist,
                                                     platform::forms::ofFileMustExist};
    // Cancelling skips SetValue, so the property keeps its text.
    if (dialog->Execute()) editor.SetValue(dialog->FileName);
}

}  // namespace

const platform::designer::TPropertyEditorClass& TDBPathProperty::ClassType() {
    return platform::designer::PropertyEditorClass<TDBPathProperty>("TDBPathProperty");
}

void TDBPathProperty::Edit() {
    EditPathInDialog(*this, "MS Access Databases (*.mdb)|*.mdb|Any File (*.*)|*.*|");
}

platform::designer::TPropertyAttributes TDBPathProperty::GetAttributes() {
    // The set lacks paMultiSelect, unlike About's, so the entry is not offered while several
    // components are selected.
    return {platform::designer::paDialog};
}

const platform::designer::TPropertyEditorClass& TWGFilePathProperty::ClassType() {
    return platform::designer::PropertyEditorClass<TWGFilePathProperty>("TWGFilePathProperty");
}

void TWGFilePathProperty::Edit() {
    EditPathInDialog(*this, "MS Access Workgroup (*.mdw)|*.mdw|Any File (*.*)|*.*|");
}

platform::designer::TPropertyAttributes TWGFilePathProperty::GetAttributes() {
    return {platform::designer::paDialog};
}

}  // namespace AccessDSNCreateUnit
