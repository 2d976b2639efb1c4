#include <framework/vcl/SysUtils.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

using platform::vcl::ExtractFilePath;
using platform::vcl::IntToStr;

struct IntCase {
    int32_t value;
    const char* text;

    // GoogleTest calls this when it describes a case, so a failure shows the number instead of the
    // raw bytes of the struct.
    friend void PrintTo(const IntCase& c, std::ostream* os) { *os << c.value; }
};

class IntToStrCases : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntToStrCases, GivesPlainDecimal) {
    EXPECT_EQ(IntToStr(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, IntToStrCases,
    ::testing::Values(IntCase{0, "0"}, IntCase{7, "7"}, IntCase{-1, "-1"}, IntCase{2048, "2048"},
                      IntCase{-1024, "-1024"}, IntCase{1000000, "1000000"},
                      IntCase{std::numeric_limits<int32_t>::max(), "2147483647"},
                      IntCase{std::numeric_limits<int32_t>::min(), "-2147483648"}),
    [](const auto& info) {
        const int64_t value = info.param.value;
        return std::string(value < 0 ? "Minus" : "Plus") +
               std::to_string(value < 0 ? -value : value);
    });

struct PathCase {
    const char* label;
    const char* fileName;
    const char* directory;

    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.fileName << '"'; }
};

class ExtractFilePathCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(ExtractFilePathCases, KeepsTheTextUpToTheLastDelimiter) {
    EXPECT_EQ(ExtractFilePath(GetParam().fileName), GetParam().directory);
}

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(
    WindowsDelimiters, ExtractFilePathCases,
    ::testing::Values(
        PathCase{"DriveAndFolders", "C:\\Data\\Sales\\orders.mdb", "C:\\Data\\Sales\\"},
        PathCase{"DriveWithoutFolder", "C:orders.mdb", "C:"},
        PathCase{"ServerShare", "\\\\server\\share\\orders.mdb", "\\\\server\\share\\"},
        PathCase{"FolderAlone", "C:\\Data\\", "C:\\Data\\"},
        // The last of either delimiter wins.
        PathCase{"ColonAfterTheLastBackslash", "C:\\a:b", "C:\\a:"},
        PathCase{"NoFolder", "orders.mdb", ""}, PathCase{"Empty", "", ""},
        // Windows takes "/" for a separator too, alone or mixed with "\".
        PathCase{"RelativeWithSlash", "data/orders.mdb", "data/"},
        PathCase{"DriveWithSlashes", "C:/Data/nwind.mdb", "C:/Data/"},
        PathCase{"MixedSlashes", "C:\\Data/sub/nwind.mdb", "C:\\Data/sub/"},
        PathCase{"ServerShareWithSlashes", "//server/share/nwind.mdb", "//server/share/"}),
    [](const auto& info) { return std::string(info.param.label); });
#else
INSTANTIATE_TEST_SUITE_P(
    PosixDelimiter, ExtractFilePathCases,
    ::testing::Values(PathCase{"AbsoluteFolders", "/srv/data/orders.mdb", "/srv/data/"},
                      PathCase{"RootFolder", "/orders.mdb", "/"},
                      PathCase{"RelativeFolder", "data/orders.mdb", "data/"},
                      PathCase{"FolderAlone", "/srv/data/", "/srv/data/"},
                      PathCase{"NoFolder", "orders.mdb", ""}, PathCase{"Empty", "", ""},
                      // "\" and ":" are ordinary file-name characters on this platform.
                      PathCase{"BackslashesAndColon", "C:\\Data\\orders.mdb", ""},
                      PathCase{"SlashBeforeBackslashAndColon", "/srv/a:b\\c.mdb", "/srv/"}),
    [](const auto& info) { return std::string(info.param.label); });
#endif

}  // namespace
