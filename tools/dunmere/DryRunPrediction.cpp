#include "DryRunPrediction.h"

#include "StreamMessages.h"

#include <platform/Binding.h>

#ifndef _WIN32
#include <DsnRequest.h>
#include <platform/linux/IniText.h>
#endif

#include <memory>
#include <optional>

namespace dunmere::cli {

namespace {

constexpr const char* kDrivers = "\\Software\\ODBC\\ODBCINST.INI\\";
constexpr const char* kDataSources = "\\Software\\ODBC\\ODBC.INI\\";

#ifdef _WIN32
constexpr const char* kHowToRegister = "install the Microsoft Access ODBC driver";
#else
constexpr const char* kHowToRegister = "register it with 'dunmere driver install' (as root)";
#endif

// A value of a key, or nothing when the key is not there.
std::optional<std::string> ReadValue(platform::RootKey root, const std::string& key,
                                     const std::string& name) {
    std::unique_ptr<platform::TRegistry> registry = platform::Current().registry->Create();
    registry->SetRootKey(root);
    if (!registry->OpenKeyReadOnly(key)) return std::nullopt;
    std::string value = registry->ReadString(name);
    registry->CloseKey();
    return value;
}

// The installer finds a driver's setup through its registration; unixODBC needs its Setup.
std::string RegistrationFault(const std::string& driver) {
    std::optional<std::string> library =
        ReadValue(platform::RootKey::LocalMachine, kDrivers + driver + "\\", "Driver");
    if (!library || library->empty())
        return "the driver '" + OneLine(driver) + "' is not registered: " + kHowToRegister;
#ifndef _WIN32
    std::optional<std::string> setup =
        ReadValue(platform::RootKey::LocalMachine, kDrivers + driver + "\\", "Setup");
    if (!setup || setup->empty())
        return "the driver '" + OneLine(driver) +
               "' has no Setup library in its registration, so unixODBC cannot add or change "
               "its DSNs: " +
               kHowToRegister;
#endif
    return {};
}

#ifndef _WIN32
// The setup library's own answer to a request it would be given: its request rules, then
// whether the DSN it changes or removes is there and is the driver's.
std::string SetupLibraryFault(int32_t request, const std::string& driver,
                              const std::string& attributes) {
    namespace access = drivers::access;
    // unixODBC hands 4 to 6 on as 1 to 3 in system mode; the rules are the same.
    access::DsnRequest parsed;
    access::RequestError error;
    if (!access::ReadDsnRequest(static_cast<unsigned>(request), driver.c_str(), attributes.c_str(),
                                parsed, error))
        return "installer error " + std::to_string(error.code) +
               ": Access driver setup: " + error.message;
    if (parsed.action == access::DsnAction::Add) return {};
    const bool system = request == 5 || request == 6;
    const platform::RootKey root =
        system ? platform::RootKey::LocalMachine : platform::RootKey::CurrentUser;
    const std::string key = kDataSources + parsed.dsn + "\\";
    std::optional<std::string> owner = ReadValue(root, key, "Driver");
    const std::string verb = parsed.action == access::DsnAction::Configure ? "configure" : "remove";
    if (!owner)
        return "there is no " + std::string(system ? "system" : "user") + " DSN '" +
               OneLine(parsed.dsn) + "' to " + verb;
    if (!owner->empty() && !platform::unixodbc::SameIniName(*owner, driver)) {
        std::optional<std::string> library =
            ReadValue(platform::RootKey::LocalMachine, kDrivers + driver + "\\", "Driver");
        if (!library || *library != *owner)
            return "the DSN '" + OneLine(parsed.dsn) + "' belongs to the driver \"" +
                   ShownLine(*owner) + "\", not to \"" + driver + "\": it is left as it is";
    }
    return {};
}
#endif

}  // namespace

std::string PredictRefusal(int32_t request, const std::string& driver,
                           const std::string& attributes) {
    if (std::string fault = RegistrationFault(driver); !fault.empty()) return fault;
#ifndef _WIN32
    return SetupLibraryFault(request, driver, attributes);
#else
    (void)request, (void)attributes;
    return {};
#endif
}

}  // namespace dunmere::cli
