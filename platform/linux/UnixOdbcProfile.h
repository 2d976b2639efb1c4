#pragma once
// Reading unixODBC's INI files through its own profile API, and switching its config
// mode for a while.

#include <odbcinst.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::unixodbc {

// Puts unixODBC into a config mode and back into the one it found when it goes; the mode
// is the process's, so it is put back on every path.
class ConfigModeScope {
public:
    explicit ConfigModeScope(UWORD mode);
    ~ConfigModeScope();
    ConfigModeScope(const ConfigModeScope&) = delete;
    ConfigModeScope& operator=(const ConfigModeScope&) = delete;

    UWORD Previous() const { return previous_; }

private:
    UWORD previous_ = ODBC_BOTH_DSN;
};

// One value of a section (empty when missing). unixODBC may answer single values from a
// per-process cache, even past a removal: decide whether a value exists from KeysOf.
std::string ReadValue(const char* section, const char* key, const char* fileName);

// The sections of a file, and the keys of one section. unixODBC never answers these
// lists from its cache.
std::vector<std::string> SectionsOf(const char* fileName);
std::vector<std::string> KeysOf(const char* section, const char* fileName);

// unixODBC compares section and key names without regard to case.
bool SameIniName(std::string_view a, std::string_view b);
bool ContainsIniName(const std::vector<std::string>& names, std::string_view name);

}  // namespace platform::unixodbc
