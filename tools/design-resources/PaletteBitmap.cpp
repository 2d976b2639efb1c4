#include "PaletteBitmap.h"

#include <stdexcept>

namespace design_resources {

namespace {

void PutU16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

int Nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::logic_error("palette image: not a palette index");
}

}  // namespace

// A database drum (silver, grey rims) with a plug lead in teal reaching into it, on the
// olive ground that the palette shows as transparent (the bottom-left pixel's colour).
const std::array<const char*, kPaletteImageSide>& PaletteImageRows() {
    static const std::array<const char*, kPaletteImageSide> rows{
        "333333333333333333333333", "333333330000000033333333", "333330007777777700033333",
        "33330777FFFFFFFF77703333", "333307777777777777703333", "333308877777777778803333",
        "333307088888888880703333", "333307700000000007703333", "3333077777777777777033E3",
        "3333077777777777777036E3", "333308877777777778806663", "333307088888888880766333",
        "333307700000000006603333", "333307777777777766703333", "333307777777777667703333",
        "333308877777776678803333", "333307088888866880703333", "333307700000660007703333",
        "333307777777677777703333", "333307777776777777703333", "333330887766777788033333",
        "333333008860888800333333", "333333330000000033333333", "333333333333333333333333",
    };
    return rows;
}

const std::array<std::uint32_t, 16>& StandardPalette() {
    static const std::array<std::uint32_t, 16> colors{
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    return colors;
}

std::string PaletteBitmap() {
    constexpr std::uint32_t rowBytes = kPaletteImageSide / 2;  // already a multiple of 4
    std::string out;
    PutU32(out, 40);  // information header size
    PutU32(out, kPaletteImageSide);
    PutU32(out, kPaletteImageSide);  // positive: bottom row first
    PutU16(out, 1);                  // planes
    PutU16(out, 4);                  // bits per pixel
    PutU32(out, 0);                  // uncompressed
    PutU32(out, rowBytes * kPaletteImageSide);
    PutU32(out, 0);  // horizontal resolution
    PutU32(out, 0);  // vertical resolution
    PutU32(out, 0);  // colours used: all of the depth's
    PutU32(out, 0);  // colours important: all
    for (std::uint32_t rgb : StandardPalette()) {
        out += static_cast<char>(rgb & 0xFF);          // blue
        out += static_cast<char>((rgb >> 8) & 0xFF);   // green
        out += static_cast<char>((rgb >> 16) & 0xFF);  // red
        out += '\0';
    }
    const auto& rows = PaletteImageRows();
    for (int y = kPaletteImageSide - 1; y >= 0; --y) {
        const std::string row = rows[static_cast<std::size_t>(y)];
        if (row.size() != kPaletteImageSide) throw std::logic_error("palette image: row length");
        for (int x = 0; x < kPaletteImageSide; x += 2) {
            out += static_cast<char>(Nibble(row[x]) << 4 | Nibble(row[x + 1]));
        }
    }
    return out;
}

std::string PaletteBitmapFile() {
    const std::string dib = PaletteBitmap();
    std::string out = "BM";
    PutU32(out, static_cast<std::uint32_t>(14 + dib.size()));
    PutU32(out, 0);             // reserved
    PutU32(out, 14 + 40 + 64);  // where the pixels start
    return out + dib;
}

}  // namespace design_resources
