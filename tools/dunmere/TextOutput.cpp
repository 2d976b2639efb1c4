#include "Output.h"

#include "OdbcKeys.h"
#include "StreamMessages.h"

namespace dunmere::cli {

namespace {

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
            << StorePlace(write.root, write.key) << '\n';
    for (const std::string& message : report.messages) out << "message: " << OneLine(message) << '\n';
    if (report.requests.empty()) out << "no request\n";
    if (report.replaces && report.result) out << "would replace the DSN of that name\n";
    if (!report.failure.empty()) out << "would fail: " << OneLine(report.failure) << '\n';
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
        out << row.number << ' ' << row.description << '\n' << "  FIL=" << row.fileType << '\n';
        if (!row.registered) {
            out << "  not registered\n";
            continue;
        }
        for (const AttributePair& value : row.registration)
            out << "  " << ShownLine(value.key) << '=' << ShownLine(value.value) << '\n';
    }
}

void WriteDataSourcesText(std::ostream& out, const std::vector<DataSourceRow>& rows) {
    for (const DataSourceRow& row : rows)
        out << row.scope << '\t' << ShownLine(row.name) << '\t' << ShownLine(row.driver) << '\n';
}

}  // namespace dunmere::cli
