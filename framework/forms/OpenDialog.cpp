#include <framework/forms/Dialogs.h>

#include <framework/forms/WindowSystem.h>

namespace platform::forms {

TOpenDialog::TOpenDialog(platform::vcl::TComponent* AOwner) : platform::vcl::TComponent(AOwner) {}

bool TOpenDialog::Execute() { return CurrentWindowSystem().ExecuteOpenDialog(*this, 0); }

}  // namespace platform::forms
