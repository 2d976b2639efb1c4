/*
 * Checks two small helpers with tables of inputs and expected results: one turns a 32-bit integer
 * into decimal text, the other keeps the folder part of a file name. The path rules depend on the
 * platform, so the preprocessor picks one of two tables for the same test.
 */
#include <platform/vcl/SysUtils.h>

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

// The smallest integer has no positive counterpart in 32 bits, so a conversion that first flips
// the sign would overflow on it. 1000000 shows that no thousands separators are added.
INSTANTIATE_TEST_SUITE_P(
    Values, IntToStrCases,
    ::testing::Values(IntCase{0, "0"}, IntCase{7, "7"}, IntCase{-1, "-1"}, IntCase{2048, "2048"},
                      IntCase{-1024, "-1024"}, IntCase{1000000, "1000000"},
                      IntCase{std::numeric_limits<int32_t>::max(), "2147483647"},
                      IntCase{std::numeric_limits<int32_t>::min(), "-2147483648"}));

struct PathCase {
    const char* fileName;
    const char* directory;

    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.fileName << '"'; }
};

class ExtractFilePathCases : public ::testing::TestWithParam<PathCase> {};

// The delimiter stays in the result: "data/orders.mdb" gives "data/". Without a delimiter the
// result is empty, and a name that ends in one comes back whole.
TEST_P(ExtractFilePathCases, KeepsTheTextUpToTheLastDelimiter) {
    EXPECT_EQ(ExtractFilePath(GetParam().fileName), GetParam().directory);
}

#ifdef _WIN32
// A colon counts as a delimiter here, so a drive without a backslash still gives "C:".
INSTANTIATE_TEST_SUITE_P(
    WindowsDelimiters, ExtractFilePathCases,
    ::testing::Values(PathCase{"C:\\Data\\Sales\\orders.mdb", "C:\\Data\\Sales\\"},
                      PathCase{"C:orders.mdb", "C:"},
                      PathCase{"\\\\server\\share\\orders.mdb", "\\\\server\\share\\"},
                      PathCase{"C:\\Data\\", "C:\\Data\\"},
                      // The last of either delimiter wins.
                      PathCase{"C:\\a:b", "C:\\a:"}, PathCase{"orders.mdb", ""}, PathCase{"", ""},
                      // Windows takes "/" for a separator too, alone or mixed with "\".
                      PathCase{"data/orders.mdb", "data/"},
                      PathCase{"C:/Data/nwind.mdb", "C:/Data/"},
                      PathCase{"C:\\Data/sub/nwind.mdb", "C:\\Data/sub/"},
                      PathCase{"//server/share/nwind.mdb", "//server/share/"}));
#else
// Only the slash counts here. In "/srv/a:b\\c.mdb" the last slash stands before "a", so the result
// is "/srv/".
INSTANTIATE_TEST_SUITE_P(
    PosixDelimiter, ExtractFilePathCases,
    ::testing::Values(PathCase{"/srv/data/orders.mdb", "/srv/data/"},
                      PathCase{"/orders.mdb", "/"}, PathCase{"data/orders.mdb", "data/"},
                      PathCase{"/srv/data/", "/srv/data/"}, PathCase{"orders.mdb", ""},
                      PathCase{"", ""},
                      // "\" and ":" are ordinary file-name characters on this platform.
                      PathCase{"C:\\Data\\orders.mdb", ""},
                      PathCase{"/srv/a:b\\c.mdb", "/srv/"}));
#endif

}  // namespace
