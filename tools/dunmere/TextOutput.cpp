#include "Output.h"

#include "StreamMessages.h"

#include <optional>

#ifndef _WIN32
#include <platform/linux/IniRegistry.h>
#include <platform/linux/UnixOdbcFiles.h>
#endif

namespace dunmere::cli {

namespace {

// Where a registry write lands: on Linux the section of the INI file that stands for the key.
std::string WritePlace(const RegistryWrite& write) {
#ifndef _WIN32
    namespace ini = platform::unixodbc;
    // No key means that the path has no INI counterpart; control then falls through to the
    // registry name below.
    if (std::optional<ini::IniKey> key = ini::ResolveRegistryPath(write.root, write.key)) {
        // Any store other than Drivers and SystemDsns gets the user's DSN file.
        const std::string file = key->store == ini::IniStore::Drivers      ? ini::DriverFile()
                                 : key->store == ini::IniStore::SystemDsns ? ini::SystemDsnFile()
                                                                           : ini::UserDsnFile();
        return "[" + OneLine(key->section) + "] of " + OneLine(file);
    }
#endif
    return OneLine(PlaceName(write.root, write.key));
}

void WriteReport(std::ostream& out, const DryRunReport& report) {
    for (const InstallerRequest& request : report.requests) {
        out << "request: " << request.request;
        if (std::string name = RequestName(request.request); !name.empty()) out << ' ' << name;
        out << '\n' << "driver: " << ShownLine(request.driver) << '\n';
        for (const AttributePair& pair : ShownAttributes(request.attributes))
            out << ShownLine(pair.key) << '=' << ShownLine(pair.value) << '\n';
    }
    for (const RegistryWrite& write : report.registryWrites)
        out << "would write " << ShownLine(write.name) << '=' << ShownLine(write.value) << " in "
            << WritePlace(write) << '\n';
    for (const std::string& message : report.messages) out << "message: " << OneLine(message) << '\n';
    if (report.requests.empty()) out << "no request\n";
    if (report.replaces && report.result) out << "would replace the DSN of that name\n";
    if (!report.inPlace.empty() && report.result)
        out << "would rewrite " << OneLine(report.inPlace) << '\n';
    if (!report.failure.empty()) out << "would fail: " << OneLine(report.failure) << '\n';
}

}  // namespace

void WriteDryRunText(std::ostream& out, const std::vector<DryRunReport>& reports, bool named) {
    bool first = true;
    for (const DryRunReport& report : reports) {
        // The blank line goes before each report but the first, so the output neither starts nor
        // ends with one.
        if (!first) out << '\n';
        first = false;
        if (named) out << "component: " << report.component << '\n';
        WriteReport(out, report);
    }
}

void WriteDriversText(std::ostream& out, const std::vector<DriverRow>& rows) {
    for (const DriverRow& row : rows) {
        out << row.number << ' ' << row.description << '\n' << "  FIL=" << row.fileType << '\n';
        // An unregistered driver has just its number, description and FIL line; the fields below
        // are skipped.
        if (!row.registered) {
            out << "  not registered\n";
            continue;
        }
        out << "  Driver=" << ShownLine(row.driver) << '\n';
        // Setup is left out when empty, while the other fields keep their line even without a
        // value, as in "  UID=".
        if (!row.setup.empty()) out << "  Setup=" << ShownLine(row.setup) << '\n';
        out << "  DriverODBCVer=" << ShownLine(row.driverODBCVer) << '\n'
            << "  DSN=" << ShownLine(row.dsn) << '\n'
            << "  FileExtns=" << ShownLine(row.fileExtns) << '\n'
            << "  UID=" << ShownLine(row.uid) << '\n';
    }
}

// Tabs separate the three columns. A tab inside a name or driver is escaped by ShownLine, so it
// cannot shift them.
void WriteDataSourcesText(std::ostream& out, const std::vector<DataSourceRow>& rows) {
    for (const DataSourceRow& row : rows)
        out << row.scope << '\t' << ShownLine(row.name) << '\t' << ShownLine(row.driver) << '\n';
}

}  // namespace dunmere::cli
