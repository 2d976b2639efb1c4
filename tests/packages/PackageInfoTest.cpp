#include "PackageInfoFixture.h"

#include <packages/PackageDescription.h>
#include <framework/packages/PackageError.h>
#include <framework/packages/PackageInfo.h>
#include <framework/packages/PackageResources.h>
#include <framework/packages/UnitSymbols.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform::packages;

// Must list the same units in the same order as Dunmere5PackageInfo(), since its encoded form is
// compared with those bytes.
TPackageInfo Dunmere5Info() {
    return {kPackageFlags,
            {{"vcl50"}},
            {{3, "Dunmere5"},
             {0, "AccessDSNCreateUnit"},
             {0, "SysInit"},
             {0, "AccessDSNCodeUnit"},
             {0, "TavixAbout"}}};
}

TEST(NameHash, FollowsItsRuleAndIgnoresCase) {
    EXPECT_EQ(NameHash(""), 0);
    EXPECT_EQ(NameHash("A"), 0x41);
    EXPECT_EQ(NameHash("AB"), 0xC0);
    EXPECT_EQ(NameHash("sysinit"), NameHash("SysInit"));
    // "BA" rotates 0x42 to 0x84 and XORs 0x41, giving 0xC5 against 0xC0 for "AB".
    EXPECT_NE(NameHash("AB"), NameHash("BA"));  // order counts, not just the letters
}

TEST(PackageInfo, FlagsMarkAPackageUsableAtDesignAndRunTime) {
    EXPECT_EQ(ModuleKind(kPackageFlags), kPackageKind);
    // 0x4C000001 shifted right by 26 is 19, binary 10011, whose low two bits are 3.
    EXPECT_EQ((kPackageFlags >> 26) & 3, 3u);  // producer
    EXPECT_EQ(kPackageFlags & (kDesignOnly | kRunOnly), 0u);
    EXPECT_EQ(kPackageFlags & 1, 1u);  // never rebuilt
}

TEST(PackageInfo, EncodesTheLayoutByteForByte) {
    EXPECT_EQ(EncodePackageInfo(Dunmere5Info()), packagetest::Dunmere5PackageInfo());
}

TEST(PackageInfo, ReadsBackWhatItWrote) {
    EXPECT_EQ(DecodePackageInfo(packagetest::Dunmere5PackageInfo(), "Dunmere5.dll"),
              Dunmere5Info());
    // With both lists empty, only the flags and two zero counts remain, and the decoder must
    // accept that as complete.
    const TPackageInfo empty{kPackageFlags | kRunOnly, {}, {}};
    EXPECT_EQ(DecodePackageInfo(EncodePackageInfo(empty), "x"), empty);
}

struct BadInfo {
    const char* what;
    std::string bytes;
    const char* message;
};

TEST(PackageInfo, RefusesDamagedBytesNamingTheModuleAndPlace) {
    using namespace std::string_literals;
    const std::string good = packagetest::Dunmere5PackageInfo();
    // vcl50's hash byte, one off.
    const std::string wrongHash = good.substr(0, 8) + "\x15" + good.substr(9);
    // In the fixture the package count starts at 4, vcl50's hash is at 8, its name and NUL fill 9
    // to 14, the unit count starts at 15 and the first unit at 19. The cuts and patches use these
    // edges, so that the decoder gets past the sound part and stops at the intended check. The
    // empty name carries hash 0, which is right for "", so it is refused for being empty and not
    // for its hash.
    const BadInfo cases[] = {
        {"no bytes", "", "offset 0: it ends before the flags"},
        {"flags cut short", good.substr(0, 3), "offset 0: it ends before the flags"},
        {"no package count", good.substr(0, 4), "it ends before the count of required"},
        {"name without NUL", good.substr(0, 12), "has no closing NUL"},
        {"no unit count", good.substr(0, 15), "it ends before the count of contained units"},
        {"last unit cut short", good.substr(0, good.size() - 1), "has no closing NUL"},
        {"hash not the name's", wrongHash,
         "offset 8: a required package's name \"vcl50\" has a hash"},
        {"empty name", good.substr(0, 8) + "\x00\x00"s + good.substr(15), "is empty"},
        {"bytes after the units", good + "x", "bytes follow the last unit"},
        {"huge package count", "\x01\x00\x00\x4C\xFF\xFF\xFF\xFF"s + good.substr(8),
         "the count of required packages is too big"},
        {"huge unit count", good.substr(0, 15) + "\xFF\xFF\xFF\x7F"s + good.substr(19),
         "the count of contained units is too big"},
    };
    for (const BadInfo& bad : cases) {
        SCOPED_TRACE(bad.what);
        try {
            DecodePackageInfo(bad.bytes, "Broken.dll");
            // Not FAIL(), which would leave the test and skip the remaining cases.
            ADD_FAILURE() << "read without error";
        } catch (const EPackageError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("Broken.dll: bad package information"), std::string::npos) << text;
            EXPECT_NE(text.find(bad.message), std::string::npos) << text;
        }
    }
}

TEST(PackageInfo, RefusesANameOverTheLimit) {
    TPackageInfo info{kPackageFlags, {}, {{0, std::string(kMaxNameLength + 1, 'U')}}};
    EXPECT_THROW(DecodePackageInfo(EncodePackageInfo(info), "x"), EPackageError);
    // One character fewer puts the name exactly at the limit, which must still be accepted.
    info.Contains[0].Name.pop_back();
    EXPECT_EQ(DecodePackageInfo(EncodePackageInfo(info), "x"), info);
}

TEST(PackageResources, DescriptionIsUtf16WithItsNul) {
    using namespace std::string_literals;
    // Thirteen characters of two bytes, low byte first, and a two-byte NUL make 28 bytes; the s
    // suffix keeps the zeros inside the literal.
    EXPECT_EQ(EncodeDescription("TAVIX Dunmere"), "T\0A\0V\0I\0X\0 \0D\0u\0n\0m\0e\0r\0e\0\0\0"s);
}

TEST(PackageResources, BuildOptionsEndInTheAliasesAndTheDescription) {
    using namespace std::string_literals;
    TBuildOptions options;
    options.HostVersion = 5;
    const std::string bytes = EncodeBuildOptions(options, kUnitAliases, "TAVIX Dunmere");
    // Twenty fixed bytes, then two strings, each after a one-byte length; the description has 13
    // characters, hence the 0x0D below.
    ASSERT_EQ(bytes.size(), 20 + 1 + kUnitAliases.size() + 1 + 13);
    EXPECT_EQ(bytes.substr(0, 4), "\x01\x00\x05\x00"s);
    EXPECT_EQ(bytes.substr(16, 4), "\x00\x00\x40\x00"s);  // image base 0x00400000
    // Where char is signed, a length above 127 would compare as negative without the cast.
    EXPECT_EQ(static_cast<unsigned char>(bytes[20]), kUnitAliases.size());
    EXPECT_EQ(bytes.substr(21, kUnitAliases.size()), kUnitAliases);
    EXPECT_EQ(bytes.substr(21 + kUnitAliases.size()), "\x0DTAVIX Dunmere"s);
    // A length byte reaches 255 at most, so 256 characters must be refused.
    EXPECT_THROW(EncodeBuildOptions(options, std::string(256, 'a'), ""), std::length_error);
}

TEST(PackageDescriptions, DifferOnlyByHostVersionAndTheExtraUnit) {
    const packages::TPackageDescription& four = packages::Dunmere4();
    const packages::TPackageDescription& five = packages::Dunmere5();
    EXPECT_EQ(four.Contains,
              (std::vector<std::string_view>{"Dunmere4", "AccessDSNCodeUnit", "SysInit",
                                             "TavixAbout", "dsncompreg", "AccessDSNCreateUnit"}));
    EXPECT_EQ(five.Contains,
              (std::vector<std::string_view>{"Dunmere5", "AccessDSNCreateUnit", "SysInit",
                                             "AccessDSNCodeUnit", "TavixAbout"}));
    EXPECT_EQ(four.Runtime, "vcl40");
    EXPECT_EQ(five.Runtime, "vcl50");
    EXPECT_EQ(five.FileDescription, "Dunmere");
    EXPECT_EQ(four.FileDescription.substr(0, 9), "Dunmere (");
    EXPECT_EQ(four.FileDescription.back(), ')');
    EXPECT_NE(four.IconColours, five.IconColours);
}

TEST(UnitSymbols, RegisterIsNamedAsTheCompilerNamesIt) {
    // Itanium C++ mangling puts each name's length before it: 10 for dsncompreg, 8 for Register;
    // the closing v means no parameters.
    EXPECT_EQ(RegisterProcName("dsncompreg"), "_ZN10dsncompreg8RegisterEv");
    EXPECT_EQ(RegisterProcName("AccessDSNCreateUnit"), "_ZN19AccessDSNCreateUnit8RegisterEv");
    EXPECT_EQ(InitializationName("TavixAbout"), "TavixAbout_Initialization");
    EXPECT_EQ(FinalizationName("TavixAbout"), "TavixAbout_Finalization");
}

}  // namespace
