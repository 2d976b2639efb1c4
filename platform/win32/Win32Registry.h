#pragma once
// The Windows registry through advapi32, shaped after the host's TRegistry: one open key
// at most, below the selected root (HKEY_CURRENT_USER until another is chosen). A path
// that begins with "\" is taken from the root, any other from the open key.

#include <platform/Registry.h>

#include "RegistryKey.h"

namespace platform::win32 {

class Win32Registry final : public TRegistry {
public:
    Win32Registry() = default;
    ~Win32Registry() override { CloseKey(); }  // commits like CloseKey when not lazy
    Win32Registry(const Win32Registry&) = delete;
    Win32Registry& operator=(const Win32Registry&) = delete;

    void SetLazyWrite(bool lazy) override { lazy_ = lazy; }
    void SetRootKey(RootKey root) override;
    bool OpenKeyReadOnly(const std::string& path) override;
    bool OpenKey(const std::string& path, bool canCreate) override;
    std::string ReadString(const std::string& name) override;
    void WriteString(const std::string& name, const std::string& value) override;
    void CloseKey() override;
    std::vector<std::string> GetValueNames() override;
    std::string OpenFailure() const override { return openFailure_; }

private:
    bool Open(const std::string& path, REGSAM access, bool canCreate);

    RootKey root_ = RootKey::CurrentUser;
    bool lazy_ = true;
    RegistryKey key_;
    std::string keyPath_;  // the open key's path below the root, for messages
    std::string openFailure_;
};

class Win32RegistryFactory final : public IRegistryFactory {
public:
    std::unique_ptr<TRegistry> Create() override { return std::make_unique<Win32Registry>(); }
};

}  // namespace platform::win32
