/*
 * Maps a driver number to its description and file type through a fixed table; the request code
 * uses the description both to read the driver's registration and to name the driver to the
 * installer.
 */
#include <dsn/AccessDSNCodeUnit.h>

#include <array>

namespace AccessDSNCodeUnit {

namespace {

struct CatalogueRow {
    const char* description;
    const char* fileType;
};

// Row n - 1 is driver number n.
constexpr std::array<CatalogueRow, 6> kCatalogue{{
    {"Microsoft Access Driver (*.mdb)", "MS Access"},
    {"Microsoft Excel Driver (*.xls)", "Excel 97-2000"},
    {"Microsoft Text Driver (*.txt, *.csv)", ""},
    {"Microsoft Paradox Driver (*.db)", "Paradox 5.X"},
    {"Microsoft dBase Driver (*.dbf)", "dBase 5.0"},
    {"Microsoft Visual FoxPro Driver (*.dbf)", "FoxPro Tables"},
}};

}  // namespace

std::string GetDSNTypeString(int32_t DBType, std::string& FileType) {
    FileType.clear();
    // Unsigned, so that negative numbers miss like 0 and 7.
    auto index = static_cast<uint32_t>(DBType) - 1u;
    // For 0 the subtraction wraps to 4294967295, far past the last index, 5.
    if (index >= kCatalogue.size()) return {};
    // Driver 3 has an empty file type, so only an empty description marks an unknown number.
    FileType = kCatalogue[index].fileType;
    return kCatalogue[index].description;
}

}  // namespace AccessDSNCodeUnit
