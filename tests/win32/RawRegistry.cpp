#include "RawRegistry.h"

#include <platform/win32/RegistryKey.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <vector>

namespace win32test {

namespace {

using platform::win32::RegistryKey;

HKEY Handle(RootKey root) {
    return root == RootKey::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Any failure gives an empty RegistryKey, so a key that exists but denies the requested access
// looks absent.
RegistryKey Open(RootKey root, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(Handle(root), path.c_str(), 0, access, &key) != ERROR_SUCCESS) return {};
    return RegistryKey(key);
}

void Check(LONG rc, const std::string& what) {
    if (rc != ERROR_SUCCESS)
        throw std::runtime_error("test registry: " + what + " failed with " + std::to_string(rc));
}

// Indexing creates an entry even for a key without values, so a newly made empty key still alters
// the snapshot.
void Collect(HKEY key, const std::string& relative, Snapshot& snapshot) {
    auto& values = snapshot[relative];
    for (DWORD index = 0;; ++index) {
        char name[16384];
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        std::vector<BYTE> data(65536);
        // Set anew for each value, because the call overwrites it with the number of bytes stored.
        DWORD size = static_cast<DWORD>(data.size());
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            break;
        // The type number comes first, so the same bytes under another type compare as different.
        // A REG_SZ "5" is kept as "1:5" plus its terminating NUL.
        values[name] = std::to_string(type) + ":" +
                       std::string(reinterpret_cast<const char*>(data.data()), size);
    }
    std::vector<std::string> subKeys;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        subKeys.emplace_back(name, nameLength);
    }
    // Paths grow level by level, such as "ODBC.INI" and then "ODBC.INI\Dunmere Orders". A subkey
    // that cannot be opened is left out.
    for (const auto& subKey : subKeys) {
        HKEY child = nullptr;
        if (RegOpenKeyExA(key, subKey.c_str(), 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
        RegistryKey owned(child);
        Collect(owned.Get(), relative.empty() ? subKey : relative + "\\" + subKey, snapshot);
    }
}

}  // namespace

DeniedKey::DeniedKey(RootKey root, std::string path) : root_(root), path_(std::move(path)) {
    HKEY opened = nullptr;
    Check(RegCreateKeyExA(Handle(root_), path_.c_str(), 0, nullptr, 0, READ_CONTROL | WRITE_DAC,
                          nullptr, &opened, nullptr),
          "creating " + path_);
    RegistryKey key(opened);
    DWORD size = 0;
    RegGetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, nullptr, &size);
    security_.resize(size);
    Check(RegGetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, security_.data(), &size),
          "reading the access list of " + path_);
    SECURITY_DESCRIPTOR none{};
    ACL empty{};
    InitializeSecurityDescriptor(&none, SECURITY_DESCRIPTOR_REVISION);
    InitializeAcl(&empty, sizeof empty, ACL_REVISION);
    SetSecurityDescriptorDacl(&none, TRUE, &empty, FALSE);
    Check(RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, &none),
          "denying access to " + path_);
}

DeniedKey::~DeniedKey() {
    // The owner may always change the access list.
    HKEY opened = nullptr;
    if (RegOpenKeyExA(Handle(root_), path_.c_str(), 0, WRITE_DAC, &opened) != ERROR_SUCCESS) return;
    RegistryKey key(opened);
    RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, security_.data());
}

std::string DsnKey(const std::string& dsn) { return std::string(kOdbcIni) + "\\" + dsn; }

bool KeyExists(RootKey root, const std::string& path) {
    return static_cast<bool>(Open(root, path, KEY_READ));
}

// An absent key or value gives nullopt, but a value of another type throws, so a wrong type is not
// mistaken for a missing value.
std::optional<std::string> StringValue(RootKey root, const std::string& path,
                                       const std::string& name) {
    RegistryKey key = Open(root, path, KEY_READ);
    if (!key) return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and only learns the size; the second one fetches the data.
    if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    std::string data(size, '\0');
    Check(RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(data.data()), &size),
          "reading " + name);
    if (type != REG_SZ) throw std::runtime_error("test registry: " + name + " is no REG_SZ");
    data.resize(size);
    // Drops a single terminator: the stored bytes "5\0" become "5". Data stored without one is
    // returned whole.
    if (!data.empty() && data.back() == '\0') data.pop_back();
    return data;
}

// Creates missing parent keys too, and simply opens a key that already exists.
void CreateKey(RootKey root, const std::string& path) {
    HKEY key = nullptr;
    Check(RegCreateKeyExA(Handle(root), path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                          nullptr),
          "creating " + path);
    RegistryKey created(key);
}

void SetRaw(RootKey root, const std::string& path, const std::string& name, uint32_t type,
            const std::string& data) {
    CreateKey(root, path);
    RegistryKey key = Open(root, path, KEY_WRITE);
    Check(RegSetValueExA(key.Get(), name.c_str(), 0, type,
                         reinterpret_cast<const BYTE*>(data.data()),
                         static_cast<DWORD>(data.size())),
          "writing " + name);
}

void SetString(RootKey root, const std::string& path, const std::string& name,
               const std::string& value) {
    // The extra byte is the terminating NUL, which c_str guarantees: "5" is stored as two bytes.
    // Using the size keeps NULs inside the value.
    SetRaw(root, path, name, REG_SZ, std::string(value.c_str(), value.size() + 1));
}

void DeleteTree(RootKey root, const std::string& path) {
    LONG rc = RegDeleteTreeA(Handle(root), path.c_str());
    // A missing tree is already the wanted state; other errors throw.
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) Check(rc, "deleting " + path);
}

void DeleteValue(RootKey root, const std::string& path, const std::string& name) {
    if (RegistryKey key = Open(root, path, KEY_WRITE)) RegDeleteValueA(key.Get(), name.c_str());
}

Snapshot TakeSnapshot(RootKey root, const std::string& path) {
    Snapshot snapshot;
    if (RegistryKey key = Open(root, path, KEY_READ)) Collect(key.Get(), "", snapshot);
    return snapshot;
}

ScratchKey::ScratchKey(RootKey root, std::string path) : root_(root), path_(std::move(path)) {
    DeleteTree(root_, path_);
}

ScratchKey::~ScratchKey() {
    // An exception leaving a destructor would end the program, so a failed clean-up is recorded as
    // a test failure instead.
    try {
        DeleteTree(root_, path_);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

std::string TestScopedName(const std::string& prefix) {
    // Null when no test is running, so this must be called from within a test or its fixture.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + info->test_suite_name() + "." + info->name();
    // Parameterised names hold "/", which is fine in a key name, but not "\".
    for (char& c : name)
        if (c == '\\') c = '_';
    return name;
}

}  // namespace win32test
