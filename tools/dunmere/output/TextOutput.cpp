#include "output/Output.h"

#include "execution/OdbcKeys.h"
#include "output/StreamMessages.h"

#include <platform/TextEncoding.h>

#include <cstdio>

namespace dunmere::cli {

namespace {

// A name the code page cannot hold cannot be written in it: its characters by their code
// points ("U+30BD U+30D5 U+30C8"), so that it is not mistaken for another name.
std::string CodePoints(const std::string& utf8) {
    std::string text;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length && at + i < utf8.size(); ++i)
            code = (code << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        char number[16];
        std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
        if (!text.empty()) text += ' ';
        text += number;
        at += length;
    }
    return text;
}

void WriteReport(std::ostream& out, const DryRunReport& report,
                 const platform::IInstallerStore& store) {
    for (const InstallerRequest& request : report.requests) {
        out << "request: " << request.request;
        if (std::string name = RequestName(request.request); !name.empty()) out << ' ' << name;
        out << '\n' << "driver: " << ShownLine(request.driver) << '\n';
        for (const AttributePair& pair : ShownAttributes(request.attributes))
            out << ShownLine(pair.key) << '=' << ShownLine(pair.value) << '\n';
    }
    for (const RegistryWrite& write : report.registryWrites)
        out << "would write " << ShownLine(write.name) << '=' << ShownLine(write.value) << " in "
            << StorePlace(store, write.root, write.key) << '\n';
    for (const std::string& message : report.messages)
        out << "message: " << OneLine(message) << '\n';
    if (report.requests.empty()) out << "no request\n";
    out << report.diff;
    if (!report.unchanged.empty() && report.result)
        out << "dunmere: would leave " << report.unchanged << " unchanged\n";
    else if (report.replaces && report.result)
        out << "would replace the DSN of that name\n";
    if (!report.inPlace.empty() && report.result)
        out << "would rewrite " << OneLine(report.inPlace) << '\n';
    if (!report.failure.empty()) out << "would fail: " << OneLine(report.failure) << '\n';
}

}  // namespace

void WriteDryRunText(std::ostream& out, const std::vector<DryRunReport>& reports, bool named,
                     const platform::IInstallerStore& store) {
    bool first = true;
    for (const DryRunReport& report : reports) {
        if (!first) out << '\n';
        first = false;
        if (named) out << "component: " << report.component << '\n';
        WriteReport(out, report, store);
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
        // The field holds what a DSN would be given: say when that is less than is registered.
        if (row.driverLength > row.driver.size())
            out << "  (cut: the registered Driver is " << row.driverLength
                << " characters long; a DSN's Driver takes the first " << row.driver.size()
                << ")\n";
        if (!row.loadedSetupKey.empty())
            out << "  the installer loads the setup library of " << row.loadedSetupKey << ": "
                << ShownLine(row.loadedSetupKey == "Setup64" ? row.setup64 : row.setup) << '\n';
    }
}

void WriteDataSourcesText(std::ostream& out, const std::vector<DataSourceRow>& rows) {
    for (const DataSourceRow& row : rows) {
        out << row.scope << '\t';
        if (row.unheldName.empty())
            out << ShownLine(row.name);
        else
            out << CodePoints(row.unheldName) << " (not in " << platform::AnsiCodePageName() << ')';
        out << '\t' << ShownLine(row.driver) << '\n';
    }
}

}  // namespace dunmere::cli
