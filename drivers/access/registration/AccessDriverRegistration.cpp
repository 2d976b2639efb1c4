#include "AccessDriverRegistration.h"

#include <IniFileStore.h>
#include <UnixOdbcFiles.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace drivers::access {

namespace {

namespace fs = std::filesystem;

namespace ini = platform::unixodbc;

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// A value must not break the NUL-separated list or start a line of its own in the file.
bool UsableValue(const std::string& value) {
    return value.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos;
}

bool CheckLibrary(const char* what, const std::string& path, std::string& error) {
    if (path.empty()) return Fail(error, std::string("no ") + what + " library given");
    if (!UsableValue(path))
        return Fail(error, std::string("the ") + what + " library path holds a line break");
    // unixODBC reads its INI files a line of at most kMaxIniLine characters at a time;
    // Setup is the longer of the two keys.
    if (std::string_view("Setup=").size() + path.size() > ini::kMaxIniLine)
        return Fail(error, std::string("the ") + what + " library path is too long");
    if (!fs::path(path).is_absolute())
        return Fail(error,
                    std::string("the ") + what + " library path \"" + path + "\" is not absolute");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return Fail(error, std::string("the ") + what + " library \"" + path + "\" does not exist");
    return true;
}

// unixODBC's count of a registration, as its installer reads it: a missing or unreadable
// UsageCount (atoi gives 0) counts as one.
long UsageCountOf(const std::optional<std::string>& text) {
    long count = text ? std::atol(text->c_str()) : 0;
    return count <= 0 ? 1 : count;
}

// 64-bit unixODBC loads a driver's Setup64 where its registration has that key, and its Setup
// otherwise; 32-bit unixODBC always its Setup.
constexpr bool kSetup64Loaded = sizeof(long) == 8;

std::string LoadedSetupKey(const ini::IniDocument& drivers) {
    return kSetup64Loaded && drivers.Value(kAccessDriverName, "Setup64") ? "Setup64" : "Setup";
}

bool IsOurSetupLibrary(const std::string& path) {
    return fs::path(path).filename() == DUNMERE_SETUP_FILE_NAME;
}

// What an install changed in a registration it found, kept in the registration itself, so
// that the removal puts it back: the old value of each key it replaced, and the keys it
// added.
std::string KeptKey(const std::string& key) { return std::string(kKeptPrefix) + key; }

std::vector<std::string> AddedKeys(const ini::IniDocument& drivers) {
    std::vector<std::string> keys;
    std::string list = drivers.Value(kAccessDriverName, kAddedKey).value_or(std::string());
    for (std::size_t at = 0; at < list.size();) {
        std::size_t end = std::min(list.find(' ', at), list.size());
        if (end > at) keys.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return keys;
}

bool HoldsKept(const ini::IniDocument& drivers) {
    if (drivers.Value(kAccessDriverName, kAddedKey)) return true;
    for (const char* key : kOwnedKeys)
        if (drivers.Value(kAccessDriverName, KeptKey(key))) return true;
    return false;
}

// Registers the driver in a section an administrator or another installer wrote: counts it up
// once, makes the setup library unixODBC loads ours (Setup, and Setup64 where there is one),
// adds a Driver where there is none, and leaves every other key, comment and line as it is.
void TakeOver(ini::IniDocument& drivers, const AccessDriverPaths& paths) {
    std::vector<std::string> added;
    auto set = [&](const std::string& key, const std::string& value) {
        std::optional<std::string> old = drivers.Value(kAccessDriverName, key);
        if (old == value) return;
        if (old)
            drivers.SetValue(kAccessDriverName, KeptKey(key), *old);
        else
            added.push_back(key);
        drivers.SetValue(kAccessDriverName, key, value);
    };
    // The count first, so that its line keeps its place; a text unixODBC would not count
    // with is kept as it stood.
    std::optional<std::string> count = drivers.Value(kAccessDriverName, "UsageCount");
    const std::string counted = std::to_string(UsageCountOf(count) + 1);
    if (!count) {
        added.push_back("UsageCount");
    } else if (*count != std::to_string(UsageCountOf(count))) {
        drivers.SetValue(kAccessDriverName, KeptKey("UsageCount"), *count);
    }
    drivers.SetValue(kAccessDriverName, "UsageCount", counted);
    set("Setup", paths.setup);
    if (drivers.Value(kAccessDriverName, "Setup64")) set("Setup64", paths.setup);
    std::optional<std::string> driver = drivers.Value(kAccessDriverName, "Driver");
    if (!driver || driver->empty()) set("Driver", paths.driver);
    if (!added.empty()) {
        std::string list;
        for (const std::string& key : added) list += (list.empty() ? "" : " ") + key;
        drivers.SetValue(kAccessDriverName, kAddedKey, list);
    }
}

// Undoes TakeOver where the count comes back to what it was before: the keys it replaced get
// their old values, the ones it added go, and so do the keys that kept them.
void GiveBack(ini::IniDocument& drivers, long count) {
    const std::vector<std::string> added = AddedKeys(drivers);
    auto was = [&](const char* key) {
        return std::find(added.begin(), added.end(), key) != added.end();
    };
    std::optional<std::string> keptCount = drivers.Value(kAccessDriverName, KeptKey("UsageCount"));
    if (was("UsageCount") && count == 1)
        drivers.RemoveKey(kAccessDriverName, "UsageCount");
    else if (keptCount && count == UsageCountOf(keptCount))
        drivers.SetValue(kAccessDriverName, "UsageCount", *keptCount);
    else
        drivers.SetValue(kAccessDriverName, "UsageCount", std::to_string(count));
    for (const char* key : kOwnedKeys) {
        if (std::string_view(key) == "UsageCount") continue;
        if (std::optional<std::string> old = drivers.Value(kAccessDriverName, KeptKey(key)))
            drivers.SetValue(kAccessDriverName, key, *old);
        else if (was(key))
            drivers.RemoveKey(kAccessDriverName, key);
    }
    for (const char* key : kOwnedKeys) drivers.RemoveKey(kAccessDriverName, KeptKey(key));
    drivers.RemoveKey(kAccessDriverName, kAddedKey);
}

// The change an install makes, on the driver file as it is. A registration of its own is made
// with its four keys and a count of one; one it holds already (its setup library is dunmere's)
// gets the paths given and keeps its count, however often it is installed; another's is
// taken over.
void Install(ini::IniDocument& drivers, const AccessDriverPaths& paths) {
    if (!drivers.HasSection(kAccessDriverName)) {
        drivers.ReplaceSection(kAccessDriverName, {{"Driver", paths.driver},
                                                   {"Setup", paths.setup},
                                                   {"DriverODBCVer", kAccessDriverODBCVer},
                                                   {"FileExtns", kAccessFileExtns},
                                                   {"UsageCount", "1"}});
        return;
    }
    const std::string loaded = LoadedSetupKey(drivers);
    if (!IsOurSetupLibrary(drivers.Value(kAccessDriverName, loaded).value_or(std::string()))) {
        TakeOver(drivers, paths);
        return;
    }
    drivers.SetValue(kAccessDriverName, loaded, paths.setup);
    if (loaded == "Setup64") drivers.SetValue(kAccessDriverName, "Setup", paths.setup);
    // The Driver is ours to set only in a registration of our own making.
    if (!HoldsKept(drivers)) drivers.SetValue(kAccessDriverName, "Driver", paths.driver);
}

// The change a removal makes, on the driver file as it is; NotRegistered and NotOurs change
// nothing.
RemoveOutcome Remove(ini::IniDocument& drivers) {
    if (!drivers.HasSection(kAccessDriverName)) return RemoveOutcome::NotRegistered;
    if (!IsOurSetupLibrary(
            drivers.Value(kAccessDriverName, LoadedSetupKey(drivers)).value_or(std::string())))
        return RemoveOutcome::NotOurs;
    // Counted down as unixODBC's installer counts; the registration goes at zero.
    const long count = UsageCountOf(drivers.Value(kAccessDriverName, "UsageCount")) - 1;
    if (count == 0) {
        drivers.RemoveSection(kAccessDriverName);
        return RemoveOutcome::Removed;
    }
    GiveBack(drivers, count);
    return RemoveOutcome::CountedDown;
}

std::string InstallFailure(const std::string& file, const std::string& why) {
    return "could not register the driver \"" + std::string(kAccessDriverName) + "\" in " + file +
           ": " + why;
}

std::string RemoveFailure(const std::string& why) {
    return "could not remove the driver \"" + std::string(kAccessDriverName) + "\": " + why;
}

// The section as unixODBC reads it, and its count; nothing and 0 where there is none.
void Describe(const ini::IniDocument& drivers, std::optional<RegistrationKeys>& keys, long& count) {
    keys.reset();
    count = 0;
    if (!drivers.HasSection(kAccessDriverName)) return;
    keys.emplace();
    for (const ini::IniEntry& entry : drivers.Entries(kAccessDriverName))
        keys->emplace_back(entry.key, entry.value);
    count = UsageCountOf(drivers.Value(kAccessDriverName, "UsageCount"));
}

// Runs change on the driver file as it is read now, in memory, and tells the section before
// and after; error when the real change would be refused: a change the document refuses
// (refused says why, as the real call does), a file unixODBC cannot read or this user may not
// write (named in the store's words, after "could not <verb> the driver").
bool Plan(RegistrationPlan& plan, std::string& error, const char* verb,
          const std::function<void(ini::IniDocument&)>& change,
          const std::function<std::string(const std::string&)>& refused) {
    plan = RegistrationPlan{};
    plan.file = ini::DriverFile();
    const std::string failure =
        std::string("could not ") + verb + " the driver \"" + kAccessDriverName + "\": ";
    try {
        std::optional<ini::IniDocument> read = ini::ReadIniFile(plan.file);
        ini::IniDocument drivers = read ? std::move(*read) : ini::IniDocument();
        // The store refuses such a file before any change; a removal does not reach the
        // store, since it finds no section there.
        if (!drivers.Readable() && std::string_view(verb) == "register")
            return Fail(error, failure + plan.file + ": line " +
                                   std::to_string(drivers.UnreadableLine()) +
                                   " stands before the first section and is no comment, so "
                                   "unixODBC reads nothing of the file; it is left as it is");
        Describe(drivers, plan.before, plan.countBefore);
        const std::string text = drivers.Text();
        change(drivers);
        Describe(drivers, plan.after, plan.countAfter);
        plan.changes = drivers.Text() != text;
    } catch (const ini::IniChangeRefused& e) {
        return Fail(error, refused(e.what()));
    } catch (const ini::IniStoreError& e) {
        return Fail(error, failure + e.what());
    }
    if (plan.changes) {
        const ini::IniWritePlan write = ini::PlanIniWrite(plan.file);
        if (write.route == ini::IniWritePlan::Refused) return Fail(error, failure + write.why);
    }
    return true;
}

}  // namespace

std::string DefaultMdbToolsDriver() { return DUNMERE_MDBTOOLS_DRIVER_PATH; }

std::string SetupLibraryBesideExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    fs::path setup = exe.parent_path() / DUNMERE_SETUP_FROM_BIN / DUNMERE_SETUP_FILE_NAME;
    fs::path normal = fs::weakly_canonical(setup, ec);
    return (ec ? setup.lexically_normal() : normal).string();
}

AccessDriverPaths DefaultAccessDriverPaths() {
    return {DefaultMdbToolsDriver(), SetupLibraryBesideExecutable()};
}

bool IsAccessDriverInstalled() {
    std::optional<ini::IniDocument> drivers = ini::ReadIniFile(ini::DriverFile());
    return drivers && drivers->HasSection(kAccessDriverName);
}

bool InstallAccessDriver(const AccessDriverPaths& paths, std::string& error) {
    if (!CheckLibrary("driver", paths.driver, error) || !CheckLibrary("setup", paths.setup, error))
        return false;
    std::string file = ini::DriverFile();
    try {
        // One write.
        ini::UpdateIniFile(file, [&](ini::IniDocument& drivers) {
            Install(drivers, paths);
            return true;
        });
    } catch (const ini::IniChangeRefused& e) {
        return Fail(error, InstallFailure(file, e.what()));
    } catch (const ini::IniStoreError& e) {
        return Fail(error, "could not register the driver \"" + std::string(kAccessDriverName) +
                               "\": " + e.what());
    }
    return true;
}

bool PlanAccessDriverInstall(const AccessDriverPaths& paths, RegistrationPlan& plan,
                             std::string& error) {
    if (!CheckLibrary("driver", paths.driver, error) || !CheckLibrary("setup", paths.setup, error))
        return false;
    const std::string file = ini::DriverFile();
    return Plan(
        plan, error, "register", [&](ini::IniDocument& drivers) { Install(drivers, paths); },
        [&](const std::string& why) { return InstallFailure(file, why); });
}

RemoveOutcome RemoveAccessDriver(std::string& error) {
    std::string file = ini::DriverFile();
    RemoveOutcome outcome = RemoveOutcome::NotRegistered;
    try {
        // Nothing registered, and no file to make: a missing file is left missing.
        std::optional<ini::IniDocument> drivers = ini::ReadIniFile(file);
        if (!drivers || !drivers->HasSection(kAccessDriverName)) return outcome;
        ini::UpdateIniFile(file, [&](ini::IniDocument& current) {
            outcome = Remove(current);
            return outcome == RemoveOutcome::Removed || outcome == RemoveOutcome::CountedDown;
        });
    } catch (const ini::IniChangeRefused& e) {
        Fail(error, RemoveFailure(e.what()));
        return RemoveOutcome::Failed;
    } catch (const ini::IniStoreError& e) {
        Fail(error, RemoveFailure(e.what()));
        return RemoveOutcome::Failed;
    }
    return outcome;
}

bool PlanAccessDriverRemove(RegistrationPlan& plan, std::string& error) {
    RemoveOutcome outcome = RemoveOutcome::NotRegistered;
    const bool planned = Plan(
        plan, error, "remove", [&](ini::IniDocument& drivers) { outcome = Remove(drivers); },
        RemoveFailure);
    plan.outcome = planned ? outcome : RemoveOutcome::Failed;
    return planned;
}

}  // namespace drivers::access
