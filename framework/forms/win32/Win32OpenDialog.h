#pragma once
// The file-open dialog on Win32: GetOpenFileNameW with the dialog's settings, the texts through
// the code page (platform/TextEncoding.h).

#include <platform/WindowHandle.h>
#include <framework/forms/Dialogs.h>

namespace platform::forms::win32 {

// True when the user confirmed a file, whose full path is then the dialog's FileName; a file
// whose path the code page cannot hold is refused with a warning, never stored with "?". Throws
// std::runtime_error when the dialog could not be shown, std::length_error for a proposed file
// name longer than the dialog takes.
bool ExecuteOpenDialog(TOpenDialog& dialog, TWindowHandle owner);

}  // namespace platform::forms::win32
