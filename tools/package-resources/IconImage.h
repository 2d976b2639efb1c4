#pragma once
// The modules' icon: one 32 x 32 image of 16 colours (4 bits per pixel) with its mask, drawn
// here: a disc of the body colour in a rim of the other, the corners left transparent.

#include <cstdint>
#include <string>

namespace packageresources {

// The image as an icon resource holds it: BITMAPINFOHEADER (height doubled for the mask),
// the standard 16-colour palette, the colour rows, then the mask rows, bottom row first.
std::string IconImage(std::uint8_t body, std::uint8_t rim);

// An .ico file of that one image, for the resource compiler.
std::string IconFile(const std::string& image);

}  // namespace packageresources
