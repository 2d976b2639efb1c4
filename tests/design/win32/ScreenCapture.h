#pragma once
// A window's pixels as shown now, saved as a PNG file.

#include <windows.h>

#include <string>

namespace design_window_tests {

// Copies the window with its frame from the screen and writes it to path; throws
// std::runtime_error when either fails.
void SaveWindowPng(HWND window, const std::string& path);

}  // namespace design_window_tests
