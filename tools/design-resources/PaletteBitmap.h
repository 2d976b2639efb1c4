#pragma once
// The component's palette image: a 24 x 24 device-independent bitmap without file header,
// 4 bits per pixel over the standard 16-colour palette, 392 bytes.

#include <array>
#include <cstdint>
#include <string>

namespace design_resources {

inline constexpr int kPaletteImageSide = 24;

// The image's rows from the top, one hexadecimal digit (a palette index) per pixel.
const std::array<const char*, kPaletteImageSide>& PaletteImageRows();

// The standard 16 colours as 0xRRGGBB, black first and white last.
const std::array<std::uint32_t, 16>& StandardPalette();

// Information header, colour table and pixel rows, bottom row first.
std::string PaletteBitmap();

// The same with the 14-byte file header before it, as a resource compiler reads a .bmp file.
std::string PaletteBitmapFile();

}  // namespace design_resources
