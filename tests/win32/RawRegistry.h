#pragma once
// The registry as the tests see it, straight through advapi32 and apart from the
// backend under test: to stage keys and values and to read back what was written.

#include <platform/Registry.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace win32test {

using platform::RootKey;

inline constexpr const char* kOdbcIni = "Software\\ODBC\\ODBC.INI";
inline constexpr const char* kOdbcInstIni = "Software\\ODBC\\ODBCINST.INI";

std::string DsnKey(const std::string& dsn);  // Software\ODBC\ODBC.INI\<dsn>

bool KeyExists(RootKey root, const std::string& path);
std::optional<std::string> StringValue(RootKey root, const std::string& path,
                                       const std::string& name);
void CreateKey(RootKey root, const std::string& path);
void SetString(RootKey root, const std::string& path, const std::string& name,
               const std::string& value);
// Any type, raw data: for values that are no strings.
void SetRaw(RootKey root, const std::string& path, const std::string& name, uint32_t type,
            const std::string& data);
void DeleteTree(RootKey root, const std::string& path);
void DeleteValue(RootKey root, const std::string& path, const std::string& name);

// Everything below a key: each key's path (relative, "" for the key itself) with its
// values as "type:data". An absent key gives an empty snapshot.
using Snapshot = std::map<std::string, std::map<std::string, std::string>>;
Snapshot TakeSnapshot(RootKey root, const std::string& path);

// A key of the test's own that is deleted, with all below it, at the end of the test.
class ScratchKey {
public:
    ScratchKey(RootKey root, std::string path);  // deletes a leftover of that name first
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    const std::string& Path() const { return path_; }

private:
    RootKey root_;
    std::string path_;
};

// A key (made when missing) that no one may open while the object lives, as a key whose
// access list grants nothing; its own access list comes back at the end. Wine checks key
// access lists as Windows does.
class DeniedKey {
public:
    DeniedKey(RootKey root, std::string path);
    ~DeniedKey();
    DeniedKey(const DeniedKey&) = delete;
    DeniedKey& operator=(const DeniedKey&) = delete;

private:
    RootKey root_;
    std::string path_;
    std::vector<unsigned char> security_;  // the key's access list as it was
};

// A key name unique to the running test, for keys that tests make side by side.
std::string TestScopedName(const std::string& prefix);

}  // namespace win32test
