#include <framework/packages/PackageLoader.h>

#include <platform/TextEncoding.h>
#include <framework/packages/UnitSymbols.h>
#include <platform/win32/WideText.h>

#include <windows.h>

namespace platform::packages {

namespace {

HMODULE AsModule(void* module) { return static_cast<HMODULE>(module); }

std::string SystemMessage(DWORD error) {
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = length != 0 && text != nullptr ? std::string(text, length) : "";
    if (text != nullptr) ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message;
}

[[noreturn]] void FailLoad(const std::string& fileName, DWORD error) {
    std::string why;
    if (error == ERROR_MOD_NOT_FOUND)
        why = "the module or a library it imports is missing";
    else if (error == ERROR_PROC_NOT_FOUND)
        why = "a library it imports lacks a routine it needs";
    else if (error == ERROR_BAD_EXE_FORMAT)
        why = "it is no 32-bit Windows module";
    else
        why = SystemMessage(error);
    throw EPackageError("cannot load package " + fileName + ": " + why + " (error " +
                        std::to_string(error) + ")");
}

// The package information of the module itself (never of a language module: it belongs to the
// code, not to its texts).
TPackageInfo ReadPackageInfo(HMODULE module, const std::string& fileName) {
    HRSRC found = ::FindResourceA(module, "PACKAGEINFO", MAKEINTRESOURCEA(10));
    if (found == nullptr)
        throw EPackageError("cannot load package " + fileName +
                            ": it has no package information (resource PACKAGEINFO)");
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* bytes = loaded == nullptr ? nullptr : ::LockResource(loaded);
    if (bytes == nullptr)
        throw EPackageError("cannot load package " + fileName +
                            ": its package information cannot be read");
    TPackageInfo info = DecodePackageInfo(
        std::string_view(static_cast<const char*>(bytes), ::SizeofResource(module, found)),
        fileName);
    if (ModuleKind(info.Flags) != kPackageKind)
        throw EPackageError(fileName + ": bad package information: its flags mark no package");
    return info;
}

// A full path ("C:\\...", "\\\\server\\...") as LOAD_WITH_ALTERED_SEARCH_PATH needs it: the
// loader then looks for the module's own imports in the module's folder, not the host's.
bool IsFullPath(const std::wstring& path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool share = path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') &&
                       (path[1] == L'\\' || path[1] == L'/');
    return drive || share;
}

HMODULE LoadModule(const std::string& fileName) {
    const std::wstring path = win32::AnsiToWide(fileName);
    return ::LoadLibraryExW(path.c_str(), nullptr,
                            IsFullPath(path) ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
}

// A required package is looked for beside the one that requires it first (a host in another
// folder would not find it on the search path), then by its bare name on the search path.
std::string RequiredFileName(const std::string& requiring, const std::string& name) {
    const std::size_t slash = FindLastCharacterOf(requiring, "\\/:");
    if (slash != std::string::npos) {
        const std::string beside = requiring.substr(0, slash + 1) + name + ".dll";
        const DWORD attributes = ::GetFileAttributesW(win32::AnsiToWide(beside).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return beside;
    }
    return name + ".dll";
}

}  // namespace

TPackage::TPackage(std::string fileName, void* module)
    : fileName_(std::move(fileName)), module_(module) {}

TPackage::~TPackage() {
    // Finalization routines do no work of their own; an error from one cannot be reported
    // from a destructor, and the module is freed either way.
    if (finalize_ != nullptr) {
        try {
            finalize_();
        } catch (...) {
        }
    }
    ::FreeLibrary(AsModule(module_));
    while (!required_.empty()) required_.pop_back();
}

void* TPackage::Export(const std::string& name) const {
    return reinterpret_cast<void*>(::GetProcAddress(AsModule(module_), name.c_str()));
}

std::unique_ptr<TPackage> LoadPackage(const std::string& fileName) {
    // No error box of the system's own: the caller hears of a failed load through the error.
    const UINT previousMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadModule(fileName);
    const DWORD error = ::GetLastError();
    ::SetErrorMode(previousMode);
    if (module == nullptr) FailLoad(fileName, error);

    // From here the package owns the module: an error frees it again.
    std::unique_ptr<TPackage> package(new TPackage(fileName, module));
    package->info_ = ReadPackageInfo(module, fileName);
    for (const TRequiredPackage& required : package->info_.Requires) {
        try {
            package->required_.push_back(LoadPackage(RequiredFileName(fileName, required.Name)));
        } catch (const EPackageError& error) {
            throw EPackageError("cannot load package " + fileName + ": it requires " +
                                required.Name + ", which fails: " + error.what());
        }
    }

    auto initialize = reinterpret_cast<void (*)()>(package->Export("Initialize"));
    auto finalize = reinterpret_cast<void (*)()>(package->Export("Finalize"));
    if (initialize == nullptr || finalize == nullptr)
        throw EPackageError("cannot load package " + fileName +
                            ": it lacks the entry point Initialize or Finalize");
    initialize();
    package->finalize_ = finalize;
    return package;
}

std::vector<std::string> RegisterPackageUnits(const TPackage& package) {
    std::vector<std::string> registered;
    for (const TContainedUnit& unit : package.Info().Contains) {
        auto procedure = reinterpret_cast<void (*)()>(package.Export(RegisterProcName(unit.Name)));
        if (procedure == nullptr) continue;
        procedure();
        registered.push_back(unit.Name);
    }
    return registered;
}

}  // namespace platform::packages
