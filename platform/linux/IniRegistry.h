#pragma once
// The ODBC part of the registry, as unixODBC keeps it in its INI files:
//   HKEY_LOCAL_MACHINE\Software\ODBC\ODBCINST.INI\<driver>  -> [<driver>] of the driver file
//   HKEY_LOCAL_MACHINE\Software\ODBC\ODBC.INI\<dsn>         -> [<dsn>] of the system DSN file
//   HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\<dsn>          -> [<dsn>] of the user DSN file
// Every other path does not exist. The files are the ones unixODBC uses (ODBCSYSINI,
// ODBCINI and its own locations hold as for any unixODBC program); every read and write
// goes through the INI file store, which reads them as unixODBC does.

#include <platform/Registry.h>

#include <optional>

namespace platform::unixodbc {

enum class IniStore { Drivers, SystemDsns, UserDsns };

struct IniKey {
    IniStore store;
    std::string section;
};

// The section a registry path stands for, or nothing when the path maps to none.
std::optional<IniKey> ResolveRegistryPath(RootKey root, const std::string& path);

class IniRegistry final : public TRegistry {
public:
    void SetLazyWrite(bool lazy) override { lazy_ = lazy; }
    void SetRootKey(RootKey root) override;
    bool OpenKeyReadOnly(const std::string& path) override;
    bool OpenKey(const std::string& path, bool canCreate) override;
    std::string ReadString(const std::string& name) override;
    void WriteString(const std::string& name, const std::string& value) override;
    void CloseKey() override;
    std::vector<std::string> GetValueNames() override;

private:
    bool Open(const std::string& path, bool readOnly, bool canCreate);

    RootKey root_ = RootKey::CurrentUser;  // the host's accessor starts at the current user
    bool lazy_ = true;  // writes land at once either way; kept for the interface's sake
    std::optional<IniKey> key_;
    bool readOnly_ = false;
};

class IniRegistryFactory final : public IRegistryFactory {
public:
    std::unique_ptr<TRegistry> Create() override { return std::make_unique<IniRegistry>(); }
};

}  // namespace platform::unixodbc
