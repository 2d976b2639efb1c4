// The resources and version block of the built modules, read back as Windows reads them.

#include "../PackageInfoFixture.h"
#include "PackageFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using packagetest::ProgramFolder;

// Language id 0, the one the RT_RCDATA resources are expected under.
constexpr WORD kNeutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
constexpr WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);  // 1033

// A module's file mapped for its resources only: no library entry runs.
class ResourceFile {
public:
    // ProgramFolder() and the name are joined with nothing between them, so the folder text must
    // end in its own separator. A failed load leaves module_ null, which is why the parameterised
    // tests assert Loaded() before they look anything up.
    explicit ResourceFile(const std::string& name)
        : module_(::LoadLibraryExA((ProgramFolder() + name).c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE)) {}
    ~ResourceFile() {
        if (module_ != nullptr) ::FreeLibrary(module_);
    }
    bool Loaded() const { return module_ != nullptr; }

    // Every language the resource is there in.
    std::vector<WORD> Languages(LPCSTR type, LPCSTR name) const {
        // The vector's address travels through the LONG_PTR argument, and AddLanguage has filled
        // it by the time the call returns. A resource that does not exist gives an empty list, so
        // comparing with a one-element vector also proves that the resource is there.
        std::vector<WORD> languages;
        ::EnumResourceLanguagesA(module_, type, name, AddLanguage,
                                 reinterpret_cast<LONG_PTR>(&languages));
        return languages;
    }

    // The bytes of the resource in exactly that language, or nullopt.
    std::optional<std::string> Find(LPCSTR type, LPCSTR name, WORD language) const {
        HRSRC found = ::FindResourceExA(module_, type, name, language);
        if (found == nullptr) return std::nullopt;
        // The locked bytes belong to the mapped module and need no release of their own. They are
        // copied by size into a string, so zero bytes inside are kept and the result outlives this
        // object.
        const void* bytes = ::LockResource(::LoadResource(module_, found));
        return std::string(static_cast<const char*>(bytes), ::SizeofResource(module_, found));
    }

private:
    static BOOL CALLBACK AddLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found) {
        // Returning TRUE keeps the enumeration going; FALSE would end it after the first language
        // and hide a second copy.
        reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
        return TRUE;
    }

    HMODULE module_;
};

// Widens plain ASCII to little-endian UTF-16 by adding a zero byte after each character: "TA"
// becomes 54 00 41 00. It writes no terminator, so the caller appends the two zero bytes itself.
std::string Utf16(const char* text) {
    std::string out;
    for (; *text; ++text) out += std::string(1, *text) + '\0';
    return out;
}

// The parameter is a module's name without its extension, and each TEST_P runs once per module.
// IsFour() picks the expected values where the two modules differ.
class ModuleResources : public ::testing::TestWithParam<const char*> {
protected:
    std::string Name() const { return GetParam(); }
    bool IsFour() const { return Name() == "Dunmere4"; }
};

TEST_P(ModuleResources, RawDataIsNeutralAndAsLaidDown) {
    ResourceFile file(Name() + ".dll");
    ASSERT_TRUE(file.Loaded());
    const auto info = file.Find(RT_RCDATA, "PACKAGEINFO", kNeutral);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(*info,
              IsFour() ? packagetest::Dunmere4PackageInfo() : packagetest::Dunmere5PackageInfo());
    // The s suffix keeps both zero bytes; as a plain literal "\0\0" would count as empty text.
    EXPECT_EQ(file.Find(RT_RCDATA, "DESCRIPTION", kNeutral), Utf16("TAVIX Dunmere") + "\0\0"s);
    const auto options = file.Find(RT_RCDATA, "PACKAGEOPTIONS", kNeutral);
    ASSERT_TRUE(options.has_value());
    const std::string aliases =
        "WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE;";
    // Checks the tail of the block, two texts each led by a length byte. The aliases take 72
    // characters and the description 13 (0x0D), so the tail is 1 + 72 + 1 + 13 = 87 bytes long. A
    // block shorter than that makes substr throw, which fails the test.
    EXPECT_EQ(options->substr(options->size() - 1 - aliases.size() - 1 - 13),
              std::string(1, char(aliases.size())) + aliases +
                  "\x0D"
                  "TAVIX Dunmere");
    // Bytes 2 and 3 hold the module's number, low byte first: 04 00 for Dunmere4 and 05 00 for
    // Dunmere5.
    EXPECT_EQ(options->substr(2, 2), std::string(1, IsFour() ? '\x04' : '\x05') + '\0');
    const auto form = file.Find(RT_RCDATA, "TTAVIXABOUTFORM", kNeutral);
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(*form, packagetest::ReadFile(DUNMERE_ABOUT_FORM_BINARY));
    // Each is there once, language neutral.
    for (const char* name : {"PACKAGEINFO", "DESCRIPTION", "PACKAGEOPTIONS", "TTAVIXABOUTFORM"})
        EXPECT_EQ(file.Languages(RT_RCDATA, name), std::vector<WORD>{kNeutral}) << name;
}

TEST_P(ModuleResources, ImagesAreUsEnglishWithOneSixteenColourIcon) {
    ResourceFile file(Name() + ".dll");
    ASSERT_TRUE(file.Loaded());
    EXPECT_EQ(file.Languages(RT_BITMAP, "TACCESSDSNCREATOR"), std::vector<WORD>{kUsEnglish});
    EXPECT_EQ(file.Languages(RT_GROUP_ICON, "MAINICON"), std::vector<WORD>{kUsEnglish});
    EXPECT_EQ(file.Languages(RT_ICON, MAKEINTRESOURCEA(1)), std::vector<WORD>{kUsEnglish});
    EXPECT_EQ(file.Languages(RT_VERSION, MAKEINTRESOURCEA(1)), std::vector<WORD>{kUsEnglish});
    const auto bitmap = file.Find(RT_BITMAP, "TACCESSDSNCREATOR", kUsEnglish);
    ASSERT_TRUE(bitmap.has_value());
    // The .bmp file less its 14-byte file header.
    EXPECT_EQ(*bitmap, packagetest::ReadFile(DUNMERE_PALETTE_BITMAP).substr(14));

    const auto group = file.Find(RT_GROUP_ICON, "MAINICON", kUsEnglish);
    ASSERT_TRUE(group.has_value());
    ASSERT_EQ(group->size(), 6u + 14u);  // the directory and one entry
    // Three little-endian 16-bit fields: reserved 0, type 1 for an icon, and a count of one image.
    EXPECT_EQ(group->substr(0, 6), "\0\0\x01\0\x01\0"s);
    EXPECT_EQ(group->substr(6, 8), "\x20\x20\x10\0\x01\0\x04\0"s);  // 32 x 32, 16 colours, 4 bpp
    // The entry starts at 6 and its id sits 12 bytes in, hence 18. This id is the name under which
    // the RT_ICON resource is looked up next.
    EXPECT_EQ(group->substr(18, 2), "\x01\0"s);                     // member: icon 1

    const auto icon = file.Find(RT_ICON, MAKEINTRESOURCEA(1), kUsEnglish);
    ASSERT_TRUE(icon.has_value());
    // The palette is 16 colours of 4 bytes. The colour rows are 32 pixels at 4 bits, 16 bytes by
    // 32 rows; the mask rows are 4 bytes by 32. With the 40-byte header that makes 744.
    ASSERT_EQ(icon->size(), 40u + 64u + 512u + 128u);  // header, palette, colours, mask
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(icon->data());
    EXPECT_EQ(header->biWidth, 32);
    // An icon's header counts the colour rows and the mask rows together, so a 32-pixel icon says
    // 64.
    EXPECT_EQ(header->biHeight, 64);
    EXPECT_EQ(header->biBitCount, 4);
    // 0x02E8 is 744, so the group entry must agree with the real size of the icon. The explicit
    // length 4 keeps the zero bytes.
    EXPECT_EQ(group->substr(14, 4), std::string("\xE8\x02\0\0", 4));  // its size, 744
}

TEST(ModuleResources, TheTwoIconsDiffer) {
    ResourceFile four("Dunmere4.dll"), five("Dunmere5.dll");
    const auto a = four.Find(RT_ICON, MAKEINTRESOURCEA(1), kUsEnglish);
    const auto b = five.Find(RT_ICON, MAKEINTRESOURCEA(1), kUsEnglish);
    // Both must be found before they are dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
}

// Looks a key up in the string table for language 0409 and code page 04E4 (1252), the same pair
// the Translation entry must name. A missing key and an empty value both return "", so only
// present tells them apart.
std::string VersionString(const std::vector<char>& block, const std::string& key, bool& present) {
    void* value = nullptr;
    UINT length = 0;
    present = ::VerQueryValueA(block.data(), ("\\StringFileInfo\\040904E4\\" + key).c_str(), &value,
                               &length) != 0;
    return present && length > 0 ? std::string(static_cast<const char*>(value)) : "";
}

TEST_P(ModuleResources, VersionBlockIsTheTablesToTheLetter) {
    const std::string file = ProgramFolder() + Name() + ".dll";
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(file.c_str(), &ignored);
    // A size of 0 means that no version block could be read, and nothing after this would have
    // meaning.
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoA(file.c_str(), 0, size, block.data()));
    ResourceFile resources(Name() + ".dll");
    EXPECT_TRUE(resources.Find(RT_VERSION, MAKEINTRESOURCEA(1), kUsEnglish).has_value());

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointer that comes back points into block, so block must stay alive and unchanged while
    // fixed is read.
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    // VOS__WINDOWS32, and the type 2 below is VFT_DLL.
    EXPECT_EQ(fixed->dwFileOS, 4u);
    EXPECT_EQ(fixed->dwFileType, 2u);
    EXPECT_EQ(fixed->dwFileSubtype, 0u);
    EXPECT_EQ(fixed->dwFileDateMS, 0u);
    EXPECT_EQ(fixed->dwFileDateLS, 0u);

    bool present = false;
    EXPECT_EQ(VersionString(block, "FileVersion", present), "1.0.0.0");
    EXPECT_EQ(VersionString(block, "ProductVersion", present), "1.0.0.0");
    EXPECT_EQ(VersionString(block, "FileDescription", present),
              IsFour() ? "Dunmere (host version 4)" : "Dunmere");
    for (const char* key : {"InternalName", "LegalTrademarks", "OriginalFilename", "ProductName"}) {
        // The value must be empty and the key must still exist, so both are checked.
        EXPECT_EQ(VersionString(block, key, present), "") << key;
        EXPECT_TRUE(present) << key << " is missing";
    }
    VersionString(block, "CompanyName", present);
    EXPECT_FALSE(present) << "a key beyond the table";

    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&translation), &length));
    // Two WORDs, which means exactly one language and code page pair.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1252);
}

// The headers' Windows version, as the loader reads it: the modules and their runtimes call
// XP's GetModuleHandleExA and 2000's GetUserDefaultUILanguage, and load the tool chain's thread
// library, which needs Vista's GetTickCount64.
TEST(ModuleHeaders, DeclareTheWindowsTheirImportsNeed) {
    for (const char* name : {"Dunmere4.dll", "Dunmere5.dll", "vcl40.dll", "vcl50.dll"}) {
        SCOPED_TRACE(name);
        std::ifstream in(ProgramFolder() + name, std::ios::binary);
        std::string image((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GT(image.size(), sizeof(IMAGE_DOS_HEADER));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
        ASSERT_LT(static_cast<std::size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32),
                  image.size());
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image.data() + dos->e_lfanew);
        EXPECT_EQ(nt->OptionalHeader.MajorOperatingSystemVersion, 6);
        EXPECT_EQ(nt->OptionalHeader.MinorOperatingSystemVersion, 0);
        EXPECT_EQ(nt->OptionalHeader.MajorSubsystemVersion, 6);
        EXPECT_EQ(nt->OptionalHeader.MinorSubsystemVersion, 0);
    }
}

// The generator ends the test names in Dunmere4 and Dunmere5 instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Both, ModuleResources, ::testing::Values("Dunmere4", "Dunmere5"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
