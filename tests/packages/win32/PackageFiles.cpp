/*
 * File and resource helpers for tests that alter copies of the built modules: read or copy a
 * module, patch its bytes or a resource, and keep the result in a scratch folder.
 */
#include "PackageFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace packagetest {

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string program(path, length);
    return program.substr(0, program.find_last_of('\\') + 1);
}

std::string ReadFile(const std::string& path) {
    // Binary mode, here and in WriteFile, keeps line-end translation from changing a module's
    // bytes.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffer, so the check below also catches a write that fails only
    // then.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path);
}

ScratchFolder::ScratchFolder(const std::string& name) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    path_ = std::string(temp) + name + "\\";
    ::CreateDirectoryA(path_.c_str(), nullptr);
}

// Deletes plain files only; the search also returns "." and "..", which DeleteFile refuses. The
// search handle is closed before the folder is removed, as an open one would keep it in use.
ScratchFolder::~ScratchFolder() {
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((path_ + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            ::DeleteFileA((path_ + found.cFileName).c_str());
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryA(path_.c_str());
}

int ReplaceAll(std::string& bytes, const std::string& from, const std::string& to) {
    int count = 0;
    // The search resumes where the replacement starts, so `to` must not contain `from`, or the
    // loop would never end.
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at)) {
        bytes.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

void ReplaceRawResource(const std::string& file, const char* name, const std::string& bytes) {
    // FALSE keeps the module's other resources.
    HANDLE update = ::BeginUpdateResourceA(file.c_str(), FALSE);
    if (update == nullptr) throw std::runtime_error("cannot open " + file + " for resources");
    const BOOL put = ::UpdateResourceA(update, MAKEINTRESOURCEA(10), name, MAKELANGID(0, 0),
                                       const_cast<char*>(bytes.data()), DWORD(bytes.size()));
    // EndUpdateResource runs in either case to release the handle, and discards the change if the
    // update failed.
    if (!::EndUpdateResourceA(update, !put) || !put)
        throw std::runtime_error("cannot write the resource " + std::string(name) + " of " + file);
}

std::string UserLanguageAbbreviation() {
    // Zero-filled, so a failed query gives an empty string.
    char abbreviation[16] = {};
    ::GetLocaleInfoA(MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT), LOCALE_SABBREVLANGNAME,
                     abbreviation, 16);
    return abbreviation;
}

}  // namespace packagetest
