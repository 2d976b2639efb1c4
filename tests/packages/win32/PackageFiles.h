#pragma once
// Where the built modules lie (beside the test programs) and scratch copies of them.

#include <windows.h>

#include <string>

namespace packagetest {

// The folder of the running program, ending in a backslash.
std::string ProgramFolder();

// The whole file.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// A folder of its own in the temporary folder, removed with all in it at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path_; }  // ends in a backslash

private:
    std::string path_;
};

// Replaces every run of `from` in the bytes by `to` (of the same length); how many it replaced.
int ReplaceAll(std::string& bytes, const std::string& from, const std::string& to);

// Puts raw data under that name (language neutral) into the module file, in place of any.
void ReplaceRawResource(const std::string& file, const char* name, const std::string& bytes);

// The user's three-letter language abbreviation, as a module's library entry asks for it.
std::string UserLanguageAbbreviation();

}  // namespace packagetest
