#include "Output.h"

namespace dunmere::cli {

namespace {

void WriteReport(std::ostream& out, const DryRunReport& report) {
    for (const InstallerRequest& request : report.requests) {
        out << "request: " << request.request;
        if (std::string name = RequestName(request.request); !name.empty()) out << ' ' << name;
        out << '\n' << "driver: " << request.driver << '\n';
        for (const AttributePair& pair : ShownAttributes(request.attributes))
            out << pair.key << '=' << pair.value << '\n';
    }
    for (const RegistryWrite& write : report.registryWrites)
        out << "would write " << write.name << '=' << write.value << " in "
            << PlaceName(write.root, write.key) << '\n';
    for (const std::string& message : report.messages) out << "message: " << message << '\n';
    if (report.requests.empty()) out << "no request\n";
}

}  // namespace

void WriteDryRunText(std::ostream& out, const std::vector<DryRunReport>& reports, bool named) {
    bool first = true;
    for (const DryRunReport& report : reports) {
        if (!first) out << '\n';
        first = false;
        if (named) out << "component: " << report.component << '\n';
        WriteReport(out, report);
    }
}

void WriteDriversText(std::ostream& out, const std::vector<DriverRow>& rows) {
    for (const DriverRow& row : rows) {
        out << row.number << ' ' << row.description << '\n'
            << "  FIL=" << row.fileType << '\n'
            << "  Driver=" << row.driver << '\n'
            << "  DriverODBCVer=" << row.driverODBCVer << '\n'
            << "  DSN=" << row.dsn << '\n'
            << "  FileExtns=" << row.fileExtns << '\n'
            << "  UID=" << row.uid << '\n';
    }
}

void WriteDataSourcesText(std::ostream& out, const std::vector<DataSourceRow>& rows) {
    for (const DataSourceRow& row : rows)
        out << row.scope << '\t' << row.name << '\t' << row.driver << '\n';
}

}  // namespace dunmere::cli
