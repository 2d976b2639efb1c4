// check: the DSN opened through the driver manager as an application opens it.

#include "commands/DsnCommands.h"

#include "cli/CliErrors.h"
#include "output/JsonText.h"
#include "commands/ConnectTimeReading.h"
#include "output/StreamMessages.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/Binding.h>
#include <platform/DsnProbe.h>
#include <platform/TextEncoding.h>

#include <nlohmann/json.hpp>

namespace dunmere::cli {

namespace {

using platform::DsnScope;

// A braced value, so that ";" or "}" inside the password cannot end it and pose as further
// keywords; "}" is doubled inside the braces.
std::string Braced(const std::string& value) {
    std::string braced = "{";
    for (char c : value) {
        braced += c;
        if (c == '}') braced += '}';
    }
    return braced + "}";
}

// Some drivers (MDB Tools' among them) answer no SQLGetInfo about themselves.
std::string Given(const std::string& info) {
    return info.empty() ? "(not given by the driver)" : info;
}

// The driver library the DSN's driver is registered with: what an application loads, and all
// there is to say of a driver that does not name itself.
std::string RegisteredLibrary(const std::string& name, DsnScope scope) {
    platform::IDataSourceList& list = *platform::Current().dataSources;
    for (const platform::DataSourceEntry& entry :
         scope == DsnScope::System ? list.SystemDataSources() : list.UserDataSources())
        if (entry.name == name && !entry.driver.empty())
            return AccessDSNCodeUnit::GetODBCInfo(entry.driver).Driver.Str();
    return "";
}

}  // namespace

int CheckCommand(const std::string& name, DsnScope scope, bool json,
                 const std::optional<std::string>& password, Io& io) {
    const std::vector<platform::DsnAttribute> stored = ReadDsn(name, scope);
    // The driver manager looks a name up among the user DSNs first: with a user DSN of the
    // same name it would open that one, not the system DSN asked about.
    if (scope == DsnScope::System &&
        platform::CurrentDsnAttributes().Attributes(DsnScope::User, name))
        throw CliError("there is a user DSN '" + name +
                       "' too, and the driver manager opens that one first: check it without "
                       "--system, or remove it");

    std::string connection = "DSN=" + name + ";";
    if (password) connection += "PWD=" + Braced(*password) + ";";
    const platform::ProbeResult result = platform::CurrentDsnProbe().Open(connection);
    std::fill(connection.begin(), connection.end(), '\0');
    const std::string library = RegisteredLibrary(name, scope);

    if (json) {
        using nlohmann::ordered_json;
        auto utf8 = [](const std::string& text) { return platform::AnsiToUtf8(text); };
        ordered_json diagnostics = ordered_json::array();
        for (const platform::DriverDiagnostic& d : result.diagnostics)
            diagnostics.push_back({{"sqlState", utf8(d.sqlState)},
                                   {"nativeError", d.nativeError},
                                   {"message", utf8(d.message)}});
        ordered_json report = ordered_json::object();
        PutText(report, "name", name);
        report["scope"] = ScopeName(scope);
        report["opened"] = result.opened;
        if (result.opened) {
            report["driver"] = utf8(result.driverName);
            report["driverVersion"] = utf8(result.driverVersion);
            report["driverLibrary"] = utf8(library);
            report["dbms"] = utf8(result.dbmsName);
            report["dbmsVersion"] = utf8(result.dbmsVersion);
            report["tables"] = result.tables;
        }
        report["diagnostics"] = std::move(diagnostics);
        io.out << report.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
    } else if (result.opened) {
        io.out << "dunmere: the " << ScopeName(scope) << " DSN '" << name << "' opens\n"
               << "driver: " << Given(result.driverName) << '\n'
               << "driver version: " << Given(result.driverVersion) << '\n'
               << "driver library: " << (library.empty() ? "(not registered)" : library) << '\n'
               << "dbms: " << Given(result.dbmsName) << '\n'
               << "dbms version: " << Given(result.dbmsVersion) << '\n'
               << "tables: " << result.tables << '\n';
    }
    // What the driver manager opened is what it read, which may not be what the file holds.
    for (const std::string& difference : ConnectTimeDifferences(name, scope, stored))
        io.err << "dunmere check: warning: " << difference << '\n';
    if (result.opened) return kSuccess;
    for (const platform::DriverDiagnostic& d : result.diagnostics)
        io.err << "dunmere check: [" << (d.sqlState.empty() ? "-----" : d.sqlState) << "] "
               << OneLine(d.message) << '\n';
    io.err << "dunmere check: the " << ScopeName(scope) << " DSN '" << name
           << "' does not open through the driver manager\n";
    return kRefused;
}

}  // namespace dunmere::cli
