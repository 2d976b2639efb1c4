#pragma once
// Where the ODBC installer keeps the drivers and the DSNs, as a program names that place to a
// person and checks a request against it before the installer is asked: unixODBC's INI files
// on Linux (platform/linux/UnixOdbcStore.h), keys of the registry on Windows, which have
// nothing to tell beyond the key (platform/win32/Win32InstallerStore.h).

#include <platform/Registry.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The section of a file that stands for a key of the installer.
struct StoreSection {
    std::string file;
    std::string section;
};

// How a write of one of the store's files would go: as a new file put in place of the old one,
// in place (the file cannot be replaced), or not at all.
struct StoreWritePlan {
    enum Route { Replace, InPlace, Refused } route = Replace;
    std::string why;  // why in place, or why refused (with the system's reason)
    int error = 0;    // the errno of a refusal
};

class IInstallerStore {
public:
    virtual ~IInstallerStore() = default;

    // The file of the drivers' registrations; empty where they are keys of the registry.
    virtual std::string DriverFile() const = 0;
    // The file of the system's (or the user's) DSNs; empty where they are keys of the registry.
    virtual std::string DsnFile(bool system) const = 0;
    // The section that stands for a key of the installer, or nothing where the key is a key.
    virtual std::optional<StoreSection> SectionOf(RootKey root, const std::string& key) const = 0;
    // How a write of file would go now.
    virtual StoreWritePlan PlanWrite(const std::string& file) const = 0;
    // The text of one of the store's files as the store reads it, to tell whether a command
    // changed it; nothing where there is none (or the store keeps no files). Throws where it
    // cannot be read.
    virtual std::optional<std::string> FileText(const std::string& file) const = 0;

    // What moves a request meant for the system's (or the user's) DSNs to the other scope, in
    // words; nothing where nothing does.
    virtual std::optional<std::string> ScopeMove(bool system) const = 0;
    // A name as the store writes it (which may drop blanks around it).
    virtual std::string_view WrittenName(std::string_view name) const = 0;
    // Why value would not be read back as given ("" when it would).
    virtual std::string ValueFault(std::string_view value) const = 0;
    // The longest line the store reads back, in bytes.
    virtual std::size_t MaxLine() const = 0;
    // A caller's text as the store's own messages show it (unixODBC's: short, on one line).
    virtual std::string ShownText(std::string_view text) const = 0;
};

}  // namespace platform
