// The package modules loaded for real: by the operating system and the runtime's loader.

#include "PackageFiles.h"

#include <framework/packages/ModuleList.h>
#include <framework/packages/PackageInfo.h>
#include <framework/packages/PackageLoader.h>
#include <framework/packages/RuntimeUnits.h>
#include <framework/resources/Resources.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace platform::packages;
using packagetest::ProgramFolder;

struct TUnitCounter {
    const char* Unit;
    std::int32_t Count;
};

// The counters of the module's own units, by name.
std::map<std::string, int> Counters(const TPackage& package) {
    std::map<std::string, int> counters;
    auto* entries = static_cast<TUnitCounter*>(package.Export("PackageUnitCounters"));
    if (entries == nullptr) return counters;
    for (; entries->Unit != nullptr; ++entries) counters[entries->Unit] = entries->Count;
    return counters;
}

// Every key and value below a key, as text, for comparing the registry before and after.
void DumpKey(HKEY root, const std::string& path, std::string& out) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    out += "[" + path + "]\n";
    char name[16384];
    std::vector<BYTE> data(65536);
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof name, dataSize = DWORD(data.size()), type = 0;
        if (::RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data.data(), &dataSize) !=
            ERROR_SUCCESS)
            break;
        out += std::string(name, nameSize) + "=" + std::to_string(type) + ":" +
               std::string(reinterpret_cast<char*>(data.data()), dataSize) + "\n";
    }
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof name;
        if (::RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        subkeys.emplace_back(name, nameSize);
    }
    ::RegCloseKey(key);
    for (const std::string& subkey : subkeys) DumpKey(root, path + "\\" + subkey, out);
}

// The ODBC keys of both roots, all the system writes to. (Other keys of the prefix change
// under other programs meanwhile; the tests of the ODBC keys take turns with this one.)
std::string RegistryNow() {
    std::string out;
    DumpKey(HKEY_CURRENT_USER, "Software\\ODBC", out);
    DumpKey(HKEY_LOCAL_MACHINE, "Software\\ODBC", out);
    return out;
}

// The lines of `after` that `before` lacks and the other way round, for a readable failure.
std::string Difference(const std::string& before, const std::string& after) {
    auto lines = [](const std::string& text) {
        std::multiset<std::string> set;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            set.insert(text.substr(start, end - start));
        return set;
    };
    const auto a = lines(before), b = lines(after);
    std::string out;
    for (const std::string& line : b)
        if (a.count(line) < b.count(line)) out += "+ " + line + "\n";
    for (const std::string& line : a)
        if (b.count(line) < a.count(line)) out += "- " + line + "\n";
    return out;
}

// The names, sizes and times of the files in a folder.
std::string FolderNow(const std::string& folder) {
    std::string out;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return out;
    do {
        out += std::string(found.cFileName) + " " + std::to_string(found.nFileSizeLow) + " " +
               std::to_string(found.ftLastWriteTime.dwLowDateTime) + "\n";
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return out;
}

// Counts the windows made on this thread while it lives.
class WindowWatch {
public:
    WindowWatch() { hook_ = ::SetWindowsHookExA(WH_CBT, Hook, nullptr, ::GetCurrentThreadId()); }
    ~WindowWatch() {
        if (hook_ != nullptr) ::UnhookWindowsHookEx(hook_);
    }
    bool Hooked() const { return hook_ != nullptr; }
    static int made;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l) {
        if (code == HCBT_CREATEWND) ++made;
        return ::CallNextHookEx(nullptr, code, w, l);
    }
    HHOOK hook_;
};
int WindowWatch::made = 0;

class PackageModule : public ::testing::TestWithParam<const char*> {
protected:
    std::string File() const { return ProgramFolder() + GetParam() + ".dll"; }
    std::string Runtime() const {
        return GetParam() == std::string("Dunmere4") ? "vcl40" : "vcl50";
    }
};

TEST_P(PackageModule, LoadsAndUnloadsWithoutTouchingRegistryFilesOrWindows) {
    const std::string registryBefore = RegistryNow();
    // The program's folder holds the modules; the working folder is where a relative file would
    // go. (The temporary folder is shared with other tests that run meanwhile.)
    char current[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, current);
    const std::string here = std::string(current) + "\\";
    const std::string hereBefore = FolderNow(here), programBefore = FolderNow(ProgramFolder());
    WindowWatch windows;
    ASSERT_TRUE(windows.Hooked());
    WindowWatch::made = 0;
    {
        std::unique_ptr<TPackage> package = LoadPackage(File());
        EXPECT_EQ(package->Info().Requires.size(), 1u);
        // Every unit that the module keeps a counter for went down once.
        const std::map<std::string, int> counters = Counters(*package);
        EXPECT_FALSE(counters.empty());
        for (const auto& [unit, count] : counters) EXPECT_EQ(count, -1) << unit;
        EXPECT_EQ(counters.count("dsncompreg"), GetParam() == std::string("Dunmere4") ? 1u : 0u);
        // The module entered itself into the runtime's list.
        HMODULE runtime = ::GetModuleHandleA((Runtime() + ".dll").c_str());
        ASSERT_NE(runtime, nullptr);
        EXPECT_EQ(::GetProcAddress(runtime, "RuntimeUnitUsers") != nullptr, true);
        // And back: the counters as the module started with them, once finalized.
        auto finalize = reinterpret_cast<void (*)()>(package->Export("Finalize"));
        auto initialize = reinterpret_cast<void (*)()>(package->Export("Initialize"));
        finalize();
        for (const auto& [unit, count] : Counters(*package)) EXPECT_EQ(count, 0) << unit;
        initialize();
    }
    EXPECT_EQ(::GetModuleHandleA(File().c_str()), nullptr) << "still loaded";
    EXPECT_EQ(WindowWatch::made, 0) << "a window was made";
    const std::string registryAfter = RegistryNow();
    EXPECT_TRUE(registryAfter == registryBefore) << Difference(registryBefore, registryAfter);
    EXPECT_EQ(FolderNow(here), hereBefore);
    EXPECT_EQ(FolderNow(ProgramFolder()), programBefore);
}

TEST_P(PackageModule, EntersTheModuleListAndLeavesIt) {
    void* instance = nullptr;
    {
        std::unique_ptr<TPackage> package = LoadPackage(File());
        instance = package->Handle();
        // The list lives in this program's runtime (vcl50) only; Dunmere4's is vcl40's.
        if (Runtime() == "vcl50") {
            const std::vector<TLibModule> modules = LoadedModules();
            ASSERT_FALSE(modules.empty());
            EXPECT_EQ(modules.front().Instance, instance);
            EXPECT_EQ(modules.front().ResInstance, instance);  // no language module beside it
        }
    }
    for (const TLibModule& module : LoadedModules()) EXPECT_NE(module.Instance, instance);
}

TEST_P(PackageModule, StartsItsRuntimeUnitsThroughTheRuntime) {
    HMODULE runtime = ::LoadLibraryA((Runtime() + ".dll").c_str());
    ASSERT_NE(runtime, nullptr);
    // Through void (*)(), the cast GCC knows as one between any function types.
    auto users = reinterpret_cast<std::int32_t (*)(const char*)>(
        reinterpret_cast<void (*)()>(::GetProcAddress(runtime, "RuntimeUnitUsers")));
    auto version =
        reinterpret_cast<std::int32_t (*)()>(::GetProcAddress(runtime, "RuntimeHostVersion"));
    ASSERT_NE(users, nullptr);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), Runtime() == "vcl40" ? 4 : 5);
    const std::int32_t before = users("Classes");
    {
        std::unique_ptr<TPackage> package = LoadPackage(File());
        // The module's table and the runtime's own, as the loader started it as required.
        EXPECT_EQ(users("Classes"), before + 2);
        EXPECT_EQ(users("NoSuchUnit"), -1);
    }
    EXPECT_EQ(users("Classes"), before);
    ::FreeLibrary(runtime);
}

// A host in another folder loads a module by its full path: the module's own imports are found
// in the module's folder (its runtime under a name that only that folder holds), and the
// package it requires is looked for beside it before the search path (here under a third
// name, which the search path would not find).
TEST_P(PackageModule, LoadsByItsFullPathWithWhatItNeedsBesideIt) {
    packagetest::ScratchFolder folder(std::string("elsewhere-") + GetParam());
    const std::string imported = Runtime().substr(0, 4) + "x";
    const std::string required = Runtime().substr(0, 4) + "y";
    std::string bytes = packagetest::ReadFile(File());
    ASSERT_GE(packagetest::ReplaceAll(bytes, Runtime() + ".dll", imported + ".dll"), 1);
    const std::string module = folder.Path() + GetParam() + ".dll";
    packagetest::WriteFile(module, bytes);
    TPackageInfo info = LoadPackage(File())->Info();
    info.Requires = {TRequiredPackage{required}};
    packagetest::ReplaceRawResource(module, "PACKAGEINFO", EncodePackageInfo(info));
    for (const std::string& copy : {imported, required})
        ASSERT_TRUE(::CopyFileA((ProgramFolder() + Runtime() + ".dll").c_str(),
                                (folder.Path() + copy + ".dll").c_str(), FALSE));
    {
        std::unique_ptr<TPackage> package = LoadPackage(module);
        EXPECT_NE(::GetModuleHandleA(module.c_str()), nullptr);
        EXPECT_NE(::GetModuleHandleA((folder.Path() + imported + ".dll").c_str()), nullptr);
        EXPECT_NE(::GetModuleHandleA((folder.Path() + required + ".dll").c_str()), nullptr);
    }
    EXPECT_EQ(::GetModuleHandleA(module.c_str()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Both, PackageModule, ::testing::Values("Dunmere4", "Dunmere5"),
                         [](const auto& info) { return std::string(info.param); });

// Bad inputs: each is refused with an error that names the file, and nothing stays loaded.
// (A routine missing from an imported library cannot be shown here: Wine binds such an import
// to a stub that fails when called, where Windows fails the load.)
struct BadModule {
    const char* name;
    const char* from;  // bytes of Dunmere5.dll to change in the copy...
    const char* to;    // ...into these
    const char* message;
};

TEST(PackageLoader, RefusesBadModulesClearly) {
    packagetest::ScratchFolder folder("bad-modules");
    const std::string original = packagetest::ReadFile(ProgramFolder() + "Dunmere5.dll");
    const BadModule cases[] = {
        {"missing library", "SHELL32.dll", "SHELLXY.dll", "a library it imports is missing"},
    };
    for (const BadModule& bad : cases) {
        SCOPED_TRACE(bad.name);
        std::string bytes = original;
        ASSERT_GT(packagetest::ReplaceAll(bytes, bad.from, bad.to), 0);
        const std::string file = folder.Path() + "Broken" + std::to_string(&bad - cases) + ".dll";
        packagetest::WriteFile(file, bytes);
        try {
            LoadPackage(file);
            ADD_FAILURE() << "loaded";
        } catch (const EPackageError& error) {
            EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(::GetModuleHandleA(file.c_str()), nullptr);
    }
}

TEST(PackageLoader, RefusesAMissingFileAndAModuleWithoutPackageInformation) {
    const std::string missing = ProgramFolder() + "NoSuchPackage.dll";
    try {
        LoadPackage(missing);
        ADD_FAILURE() << "loaded";
    } catch (const EPackageError& error) {
        EXPECT_NE(std::string(error.what()).find("NoSuchPackage.dll"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("is missing (error 126)"), std::string::npos)
            << error.what();
    }
    const std::string plain = ProgramFolder() + "libwinpthread-1.dll";
    try {
        LoadPackage(plain);
        ADD_FAILURE() << "loaded";
    } catch (const EPackageError& error) {
        EXPECT_NE(std::string(error.what()).find("has no package information"), std::string::npos)
            << error.what();
    }
}

struct BadInfo {
    const char* name;
    std::string bytes;  // the copy's PACKAGEINFO
    const char* message;
};

TEST(PackageLoader, RefusesBadPackageInformationAndUnloadsTheModule) {
    using namespace std::string_literals;
    packagetest::ScratchFolder folder("bad-info");
    const BadInfo cases[] = {
        // The flags and no required package, then one unit whose name has no end.
        {"name without end",
         "\x01\x00\x00\x4C\0\0\0\0\x01\0\0\0\x03\x41"
         "AB"s,
         ": bad package information at offset 14: a unit's name has no closing NUL"},
        // Sound information, but the required package is nowhere.
        {"missing required package", "\x01\x00\x00\x4C\x01\0\0\0\x05vcl99\0\0\0\0\0"s,
         ": it requires vcl99, which fails: cannot load package vcl99.dll: the module or a "
         "library it imports is missing (error 126)"},
        // Another module kind in the flags.
        {"no package", "\x01\x00\x00\x8C\0\0\0\0\0\0\0\0"s,
         ": bad package information: its flags mark no package"},
    };
    for (const BadInfo& bad : cases) {
        SCOPED_TRACE(bad.name);
        const std::string file = folder.Path() + "BadInfo" + std::to_string(&bad - cases) + ".dll";
        ASSERT_TRUE(::CopyFileA((ProgramFolder() + "Dunmere5.dll").c_str(), file.c_str(), FALSE));
        packagetest::ReplaceRawResource(file, "PACKAGEINFO", bad.bytes);
        try {
            LoadPackage(file);
            ADD_FAILURE() << "loaded";
        } catch (const EPackageError& error) {
            EXPECT_NE(std::string(error.what()).find(file + bad.message), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(::GetModuleHandleA(file.c_str()), nullptr);
    }
}

TEST(PackageLoader, ReadsResourcesFromALanguageModuleBesideTheFile) {
    const std::string language = packagetest::UserLanguageAbbreviation();
    ASSERT_EQ(language.size(), 3u);
    const std::string resources = ProgramFolder() + "Dunmere5." + language;
    ASSERT_TRUE(::CopyFileA((ProgramFolder() + "Dunmere5.dll").c_str(), resources.c_str(), FALSE));
    struct Remove {
        std::string file;
        ~Remove() { ::DeleteFileA(file.c_str()); }
    } remove{resources};
    packagetest::ReplaceRawResource(resources, "TTAVIXABOUTFORM", "the language module's form");

    std::unique_ptr<TPackage> package = LoadPackage(ProgramFolder() + "Dunmere5.dll");
    const std::vector<TLibModule> modules = LoadedModules();
    ASSERT_FALSE(modules.empty());
    EXPECT_EQ(modules.front().Instance, package->Handle());
    EXPECT_NE(modules.front().ResInstance, package->Handle());
    const auto form = platform::resources::FindModuleResource(
        platform::resources::TResourceType::RCData, "TTAVIXABOUTFORM");
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(*form, "the language module's form");
    // The package information stays the module's own.
    EXPECT_EQ(package->Info().Contains.front().Name, "Dunmere5");
}

}  // namespace
