#pragma once
// unixODBC's config mode (user, system or both) as a setup library and a caller of
// SQLConfigDataSource can know it on every unixODBC version.
//
// SQLConfigDataSource hands a setup library's ConfigDSN the scope of a request only through
// the config mode: a system request arrives as its user code, in system mode. Since 2.3.13
// it holds the installer's configuration lock while ConfigDSN runs, and every installer
// function that reads the mode (SQLGetConfigMode, SQLGetPrivateProfileString,
// SQLWritePrivateProfileString, SQLWriteDSNToIni, ...) takes that lock again and waits for
// ever. What is left that is true on every version: ODBCSEARCH, which unixODBC reads on
// every look at the mode and lets override it, and SQLGetConfigMode where it answers at
// once (the lock is free: before 2.3.13, or outside SQLConfigDataSource).

#include <optional>
#include <string>

namespace platform::unixodbc {

// unixODBC's modes, with the values of odbcinst.h (ODBC_BOTH_DSN, ODBC_USER_DSN, ODBC_SYSTEM_DSN).
enum class ConfigMode : unsigned short { Both = 0, User = 1, System = 2 };

// The mode that ODBCSEARCH names, exactly as unixODBC compares it ("ODBC_USER_DSN",
// "ODBC_SYSTEM_DSN", "ODBC_BOTH_DSN"); nothing when it is not set or names none of them.
std::optional<ConfigMode> SearchVariableMode();
const char* SearchVariableText(ConfigMode mode);

// The installer's config mode, where SQLGetConfigMode answers within a short wait; nothing
// where it does not (its lock is held, by this thread's SQLConfigDataSource on 2.3.13 and
// later). The question is asked on a thread of its own that may outlive the call: the
// library that uses this must stay loaded (linked with -z nodelete).
std::optional<ConfigMode> ConfigModeWithoutWaiting();

// The mode that a request inside SQLConfigDataSource runs in: ODBCSEARCH's where it names
// one, else the installer's where it can be read without waiting; nothing otherwise.
std::optional<ConfigMode> RequestConfigMode();

// The mode unixODBC's SQLConfigDataSource sets for a request code: system for 4 to 6, user
// for the others it takes (1 to 3, 7); nothing for a code it refuses.
std::optional<ConfigMode> ModeOfRequest(int request);

// Where ODBCSEARCH moves a request that was meant for the system DSNs (or the user DSNs)
// to the other file, as unixODBC's installer and every setup library follow it, in words
// ("ODBCSEARCH=ODBC_SYSTEM_DSN sends every request to the system DSNs, ..."); nothing
// where it moves nothing.
std::optional<std::string> SearchVariableMove(bool systemRequest);

// Whether the driver manager looks at the user (or the system) DSNs under ODBCSEARCH:
// only at the ones its mode names, at both where it names both or nothing.
bool SearchVariableShows(bool systemDsns);

// For the time of one SQLConfigDataSource call, names the scope of the request in
// ODBCSEARCH so that a setup library can learn it on every version; left as it is where
// ODBCSEARCH already names a mode, which unixODBC lets win over the request. Puts the
// variable back afterwards, a value that names no mode too. unixODBC keeps the mode that ODBCSEARCH gave it after the call:
// the caller puts that back, once it has read the installer's messages, which setting the
// mode clears.
class SearchVariableScope {
public:
    explicit SearchVariableScope(std::optional<ConfigMode> requestMode);
    ~SearchVariableScope();
    SearchVariableScope(const SearchVariableScope&) = delete;
    SearchVariableScope& operator=(const SearchVariableScope&) = delete;

private:
    bool set_ = false;
    std::optional<std::string> previous_;
};

}  // namespace platform::unixodbc
