#pragma once
// Writes 24-bit RGB pixels as a PNG file, for screenshots a person can open. The image data is
// deflate's stored blocks: screenshots are small, and no compression library is needed.

#include <cstdint>
#include <string>
#include <vector>

namespace design_window_tests {

// rgb: width * height pixels, top row first, 3 bytes (red, green, blue) each. Throws
// std::runtime_error when the file cannot be written.
void WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace design_window_tests
