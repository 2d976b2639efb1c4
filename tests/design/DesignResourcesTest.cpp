// The resources the design-time part carries: the About form's template and the palette image.

#include "DesignTestSupport.h"

#include <PaletteBitmap.h>
#include <framework/resources/Resources.h>
#include <framework/vcl/BinaryForm.h>
#include <framework/vcl/TextForm.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace design_tests {
namespace {

using platform::resources::FindModuleResource;
using platform::resources::TResourceType;

// Compares the resources built into the module with the sources they come from: the About form
// with its text template, and the palette image with its table of pixel rows. The bitmap is read
// byte by byte through two small little-endian readers, so its layout is checked without help from
// the code that wrote it.
std::uint32_t U32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}
// Both bytes go through unsigned char, because a plain char of 0x80 or more could turn negative
// and spoil the upper bits.
std::uint32_t U16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

TEST(DesignResources, TheAboutTemplateIsTheTextTemplateInTheBinaryForm) {
    const auto data = FindModuleResource(TResourceType::RCData, "TTAVIXABOUTFORM");
    ASSERT_TRUE(data.has_value());
    EXPECT_TRUE(platform::vcl::IsBinaryForm(*data));
    // Opened as binary so that the parser gets the bytes as stored, without line-end translation.
    std::ifstream in(DUNMERE_ABOUT_FORM_TEXT, std::ios::binary);
    ASSERT_TRUE(in) << DUNMERE_ABOUT_FORM_TEXT;
    std::ostringstream text;
    text << in.rdbuf();
    const auto fromText = platform::vcl::ParseTextForm(text.str(), "TavixAbout.dfm");
    const auto fromResource = platform::vcl::ParseBinaryForm(*data, "TTAVIXABOUTFORM");
    // The parsed trees are compared, not the bytes, so the layout of the text does not matter.
    EXPECT_EQ(fromResource.Root, fromText.Root);
    EXPECT_EQ(fromResource.Root.ClassName, "TTavixAboutForm");
    EXPECT_EQ(fromResource.Root.Name, "TavixAboutForm");
}

TEST(DesignResources, ThePaletteImageIsA24By24SixteenColourBitmapOf392Bytes) {
    const auto found = FindModuleResource(TResourceType::Bitmap, "TACCESSDSNCREATOR");
    ASSERT_TRUE(found.has_value());
    const std::string_view dib = *found;
    ASSERT_EQ(dib.size(), 392u);
    EXPECT_EQ(U32(dib, 0), 40u);  // header size
    EXPECT_EQ(U32(dib, 4), 24u);  // width
    EXPECT_EQ(U32(dib, 8), 24u);  // height, positive: bottom row first
    EXPECT_EQ(U16(dib, 12), 1u);  // planes
    EXPECT_EQ(U16(dib, 14), 4u);  // bits per pixel
    EXPECT_EQ(U32(dib, 16), 0u);  // uncompressed
    EXPECT_EQ(U32(dib, 32), 0u);  // colours used
    EXPECT_EQ(U32(dib, 36), 0u);  // colours important
    const auto& palette = design_resources::StandardPalette();
    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const std::size_t at = 40 + 4 * i;
        const std::uint32_t rgb = static_cast<unsigned char>(dib[at + 2]) << 16 |
                                  static_cast<unsigned char>(dib[at + 1]) << 8 |
                                  static_cast<unsigned char>(dib[at]);
        EXPECT_EQ(rgb, palette[i]);
        EXPECT_EQ(dib[at + 3], 0);
    }
    // The standard 16-colour palette of Windows: the dark colours, silver, then grey and the
    // bright ones.
    EXPECT_EQ(palette,
              (std::array<std::uint32_t, 16>{
                  0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                  0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF}));
    // The first stored row is the image's bottom row: pixel (x, 23) is in its x-th nibble.
    const auto& rows = design_resources::PaletteImageRows();
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const auto byte = static_cast<unsigned char>(dib[104 + (23 - y) * 12 + x / 2]);
            const int index = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
            ASSERT_EQ(index, std::stoi(std::string(1, rows[y][x]), nullptr, 16))
                << "pixel " << x << ", " << y;
        }
    }
    EXPECT_EQ(dib, design_resources::PaletteBitmap());
}

}  // namespace
}  // namespace design_tests
