// The library entry of a package module (linked into each module, not into the runtime): at
// load it enters the module into the runtime's module list, with a language resource module
// as the source of its resources when one lies beside the module's file, and at unload takes
// it out again and frees that language module.

#include <framework/packages/ModuleList.h>

#include <windows.h>

#include <string>

namespace {

// "<folder>\<name>.<language>" for "<folder>\<name>.dll", the language being the user's
// three-letter abbreviation (ENU, DEU, ...). Empty when the module's path cannot be had.
std::wstring LanguageModulePath(HINSTANCE instance) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = ::GetModuleFileNameW(instance, path.data(), DWORD(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    wchar_t abbreviation[16] = {};
    const LCID language = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (::GetLocaleInfoW(language, LOCALE_SABBREVLANGNAME, abbreviation, 16) == 0) return {};
    const std::size_t dot = path.find_last_of(L'.');
    const std::size_t slash = path.find_last_of(L"\\/");
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) path.resize(dot);
    return path + L"." + abbreviation;
}

HMODULE languageModule = nullptr;

void Enter(HINSTANCE instance) {
    const std::wstring path = LanguageModulePath(instance);
    if (!path.empty() && ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        languageModule = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    platform::packages::RegisterModule(
        {instance, languageModule != nullptr ? static_cast<void*>(languageModule) : instance});
}

void Leave(HINSTANCE instance) {
    platform::packages::UnregisterModule(instance);
    if (languageModule != nullptr) ::FreeLibrary(languageModule);
    languageModule = nullptr;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // No error may leave the library entry; a failed entry only loses the language module.
    try {
        if (reason == DLL_PROCESS_ATTACH) Enter(instance);
        if (reason == DLL_PROCESS_DETACH) Leave(instance);
    } catch (...) {
    }
    return TRUE;
}
