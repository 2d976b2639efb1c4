#include "DsnStore.h"

#include <IniFileStore.h>
#include <UnixOdbcFiles.h>
#include <platform/DsnOwnership.h>

#include <odbcinst.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace drivers::access {

namespace {

namespace ini = platform::unixodbc;

bool Fail(RequestError& error, uint32_t code, std::string message) {
    error.code = code;
    error.message = std::move(message);
    return false;
}

// The DSN file a request works on: the system file for requests given in system mode
// (or as 4 to 6 directly), the user file otherwise; in mode "both" unixODBC writes there.
// Nothing where the mode cannot be learnt.
std::optional<std::string> DsnFileOf(const DsnRequest& request) {
    if (request.forceSystemMode) return ini::SystemDsnFile();
    return ini::DsnFileForRequestMode();
}

const char* Verb(DsnAction action) {
    return action == DsnAction::Configure ? "configure" : "remove";
}

// The entries of a new section: Driver first, then each key once, at its first place,
// with the last value given for it.
std::vector<ini::IniEntry> NewSection(const DsnRequest& request) {
    std::vector<ini::IniEntry> entries{{"Driver", request.driver}};
    for (const KeyValue& kv : request.writes) {
        bool merged = false;
        for (ini::IniEntry& entry : entries)
            if (ini::SameIniName(entry.key, kv.key)) {
                entry.value = kv.value;
                merged = true;
            }
        if (!merged) entries.push_back({kv.key, kv.value});
    }
    return entries;
}

// The other driver a DSN of the file belongs to (DsnOwnership.h), or nothing when it is the
// request's driver's or is not there.
std::optional<std::string> ForeignDriver(const ini::IniDocument& file, const DsnRequest& request) {
    return platform::OtherDriverOf(file.Value(request.dsn, "Driver"), request.driver, [&] {
        std::optional<ini::IniDocument> drivers = ini::ReadIniFile(ini::DriverFile());
        return drivers ? drivers->Value(request.driver, "Driver").value_or(std::string())
                       : std::string();
    });
}

}  // namespace

ini::IniDocument::Placement DsnLinePlacement(const std::string& file) {
    return file == ini::SystemDsnFile() ? ini::IniDocument::Placement::ColumnZero
                                        : ini::IniDocument::Placement::KeepIndent;
}

bool ApplyRequest(const DsnRequest& request, const std::string& file, ini::IniDocument& document,
                  RequestError& error) {
    auto missing = [&] {
        return Fail(error, ODBC_ERROR_REQUEST_FAILED,
                    "no DSN \"" + request.dsn + "\" to " + Verb(request.action) + " in " + file);
    };
    if (request.action != DsnAction::Add && !document.HasSection(request.dsn)) return missing();
    // An add replaces a DSN of that name only when it is the driver's own, as only such a DSN
    // is configured or removed.
    if (document.HasSection(request.dsn)) {
        if (std::optional<std::string> other = ForeignDriver(document, request))
            return Fail(
                error, ODBC_ERROR_INVALID_NAME,
                platform::ForeignDsnFault(request.dsn, ini::ShownText(*other), request.driver));
    }
    try {
        switch (request.action) {
            case DsnAction::Add:
                // An add writes the section anew, as a DSN of that name is replaced.
                document.ReplaceSection(request.dsn, NewSection(request));
                break;
            case DsnAction::Configure:
                for (const KeyValue& kv : request.writes)
                    document.SetValue(request.dsn, kv.key, kv.value, DsnLinePlacement(file));
                break;
            case DsnAction::Remove:
                document.RemoveSection(request.dsn);
                break;
        }
    } catch (const ini::IniChangeRefused& e) {
        return Fail(error, ODBC_ERROR_INVALID_KEYWORD_VALUE,
                    "DSN \"" + request.dsn + "\" in " + file + ": " + e.what());
    }
    return true;
}

std::optional<std::string> RequestDsnFile(const DsnRequest& request) { return DsnFileOf(request); }

bool CarryOut(const DsnRequest& request, RequestError& error) {
    std::optional<std::string> target = DsnFileOf(request);
    if (!target)
        return Fail(error, ODBC_ERROR_REQUEST_FAILED,
                    "the installer did not say whether this is a user or a system DSN request: "
                    "it holds its configuration lock while it calls the setup library (unixODBC "
                    "2.3.13 and later), so the config mode cannot be read; name the scope in "
                    "ODBCSEARCH (ODBC_USER_DSN or ODBC_SYSTEM_DSN). Nothing was written");
    const std::string& file = *target;
    // Without its file there is no DSN to change, and nothing is to be made for it.
    std::error_code ec;
    if (request.action != DsnAction::Add && !std::filesystem::exists(file, ec))
        return Fail(error, ODBC_ERROR_REQUEST_FAILED,
                    "no DSN \"" + request.dsn + "\" to " + Verb(request.action) + " in " + file);

    bool refused = false;
    try {
        ini::UpdateIniFile(file, [&](ini::IniDocument& document) {
            refused = !ApplyRequest(request, file, document, error);
            return !refused;
        });
    } catch (const ini::IniStoreError& e) {
        return Fail(error, ODBC_ERROR_REQUEST_FAILED, e.what());
    }
    return !refused;
}

}  // namespace drivers::access
