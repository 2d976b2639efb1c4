#include <dsn/AccessDSNCodeUnit.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using AccessDSNCodeUnit::GetDSNTypeString;

struct CatalogueCase {
    int32_t number;
    const char* description;
    const char* fileType;
};

class DriverCatalogue : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(DriverCatalogue, NamesTheDriverAndItsFileType) {
    const CatalogueCase& c = GetParam();
    // Starts with stale text, so a lookup that leaves the argument untouched for an unknown number
    // fails.
    std::string fileType = "left over from an earlier call";
    EXPECT_EQ(GetDSNTypeString(c.number, fileType), c.description);
    EXPECT_EQ(fileType, c.fileType);
}

INSTANTIATE_TEST_SUITE_P(
    EveryNumber, DriverCatalogue,
    ::testing::Values(CatalogueCase{1, "Microsoft Access Driver (*.mdb)", "MS Access"},
                      CatalogueCase{2, "Microsoft Excel Driver (*.xls)", "Excel 97-2000"},
                      CatalogueCase{3, "Microsoft Text Driver (*.txt, *.csv)", ""},
                      CatalogueCase{4, "Microsoft Paradox Driver (*.db)", "Paradox 5.X"},
                      CatalogueCase{5, "Microsoft dBase Driver (*.dbf)", "dBase 5.0"},
                      CatalogueCase{6, "Microsoft Visual FoxPro Driver (*.dbf)", "FoxPro Tables"},
                      CatalogueCase{0, "", ""}, CatalogueCase{7, "", ""}, CatalogueCase{-1, "", ""},
                      CatalogueCase{INT32_MIN, "", ""}, CatalogueCase{INT32_MAX, "", ""}),
    [](const auto& info) {
        const int64_t number = info.param.number;
        return std::string(number < 0 ? "NumberMinus" : "Number") +
               std::to_string(number < 0 ? -number : number);
    });

}  // namespace
