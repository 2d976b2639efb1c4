#include "DsnStore.h"

#include "ConfigModeScope.h"

#include <IniFileLock.h>
#include <UnixOdbcFiles.h>
#include <UnixOdbcProfile.h>

#include <odbcinst.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace drivers::access {

namespace {

constexpr const char* kDsnFile = "ODBC.INI";

bool Fail(RequestError& error, uint32_t code, std::string message) {
    error.code = code;
    error.message = std::move(message);
    return false;
}

// Whether the file of the current mode has a section of that name. Decided from the
// list of sections, which unixODBC never answers from its per-process cache (a value
// read may still show a DSN that was removed, here or by another process).
bool DsnExists(const std::string& dsn) {
    return platform::unixodbc::ContainsIniName(platform::unixodbc::SectionsOf(kDsnFile), dsn);
}

bool WriteKeys(const DsnRequest& request, RequestError& error) {
    for (const KeyValue& kv : request.writes) {
        if (!SQLWritePrivateProfileString(request.dsn.c_str(), kv.key.c_str(),
                                          kv.value.c_str(), kDsnFile))
            return Fail(error, ODBC_ERROR_REQUEST_FAILED,
                        "could not write " + kv.key + " of DSN \"" + request.dsn + "\" to " +
                            platform::unixodbc::DsnFileForCurrentMode());
    }
    return true;
}

// unixODBC reports success even when the file could not be written in full (a full
// disk, a file size limit): read every key back. Our writes cleared unixODBC's value
// cache, so these reads come from the file.
bool VerifyKept(const DsnRequest& request, RequestError& error) {
    std::vector<KeyValue> expected;  // the last value given for each key
    if (request.action == DsnAction::Add) expected.push_back({"Driver", request.driver});
    for (const KeyValue& kv : request.writes) {
        auto same = std::find_if(expected.begin(), expected.end(), [&](const KeyValue& e) {
            return SameIniName(e.key, IniTrimmed(kv.key));
        });
        if (same != expected.end()) same->value = kv.value;
        else expected.push_back(kv);
    }
    const char* unset = "\x01(not in the file)";
    std::vector<char> buffer(kMaxIniLine + 2);
    for (const KeyValue& kv : expected) {
        SQLGetPrivateProfileString(request.dsn.c_str(), IniTrimmed(kv.key).c_str(), unset,
                                   buffer.data(), static_cast<int>(buffer.size()), kDsnFile);
        if (IniTrimmed(kv.value) != buffer.data())
            return Fail(error, ODBC_ERROR_REQUEST_FAILED,
                        platform::unixodbc::DsnFileForCurrentMode() + " did not keep " + kv.key +
                            " of DSN \"" + request.dsn + "\" (is the disk full?)");
    }
    return true;
}

bool Add(const DsnRequest& request, RequestError& error) {
    bool existed = DsnExists(request.dsn);
    // Drops a section of that name and writes it anew, with Driver = the description.
    if (!SQLWriteDSNToIni(request.dsn.c_str(), request.driver.c_str()) ||
        !DsnExists(request.dsn))
        return Fail(error, ODBC_ERROR_REQUEST_FAILED,
                    "could not write DSN \"" + request.dsn + "\" to " +
                        platform::unixodbc::DsnFileForCurrentMode());
    if (!WriteKeys(request, error) || !VerifyKept(request, error)) {
        // Leave no half-written new DSN behind; a replaced one is gone either way.
        if (!existed) SQLRemoveDSNFromIni(request.dsn.c_str());
        return false;
    }
    return true;
}

bool Missing(const DsnRequest& request, RequestError& error) {
    const char* verb = request.action == DsnAction::Configure ? "configure" : "remove";
    return Fail(error, ODBC_ERROR_REQUEST_FAILED,
                "no DSN \"" + request.dsn + "\" to " + verb + " in " +
                    platform::unixodbc::DsnFileForCurrentMode());
}

bool Configure(const DsnRequest& request, RequestError& error) {
    if (!DsnExists(request.dsn)) return Missing(request, error);
    return WriteKeys(request, error) && VerifyKept(request, error);
}

bool Remove(const DsnRequest& request, RequestError& error) {
    // SQLRemoveDSNFromIni succeeds for a missing DSN too, so ask first and check after.
    if (!DsnExists(request.dsn)) return Missing(request, error);
    if (!SQLRemoveDSNFromIni(request.dsn.c_str()) || DsnExists(request.dsn))
        return Fail(error, ODBC_ERROR_REQUEST_FAILED,
                    "could not remove DSN \"" + request.dsn + "\" from " +
                        platform::unixodbc::DsnFileForCurrentMode());
    return true;
}

}  // namespace

bool CarryOut(const DsnRequest& request, RequestError& error) {
    ConfigModeScope mode(request.forceSystemMode);
    std::string file = platform::unixodbc::DsnFileForCurrentMode();
    // Without its file there is no DSN to change, and the lock would create the file.
    std::error_code ec;
    if (request.action != DsnAction::Add && !std::filesystem::exists(file, ec))
        return Missing(request, error);
    // unixODBC rewrites the whole file in place for each write and locks nothing: hold
    // the file for the whole read-modify-write so that concurrent requests all land.
    platform::unixodbc::IniFileLock lock(file);
    if (!lock.Held())
        return Fail(error, ODBC_ERROR_REQUEST_FAILED, "could not open and lock " + file);
    switch (request.action) {
        case DsnAction::Add: return Add(request, error);
        case DsnAction::Configure: return Configure(request, error);
        case DsnAction::Remove: return Remove(request, error);
    }
    return Fail(error, ODBC_ERROR_INVALID_REQUEST_TYPE, "unknown request");
}

}  // namespace drivers::access
