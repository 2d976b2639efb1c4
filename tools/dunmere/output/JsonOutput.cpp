#include "output/Output.h"

#include "output/DryRunJson.h"
#include "output/JsonText.h"

#include <platform/TextEncoding.h>

#include <nlohmann/json.hpp>

namespace dunmere::cli {

namespace {

using nlohmann::ordered_json;

// Every text goes in as UTF-8: nlohmann's dump refuses anything else.
std::string Utf8(const std::string& text) { return platform::AnsiToUtf8(text); }

}  // namespace

ordered_json DryRunReportJson(const DryRunReport& report, bool named) {
    ordered_json json = ordered_json::object();
    if (named) json["component"] = Utf8(report.component);
    ordered_json requests = ordered_json::array();
    for (const InstallerRequest& request : report.requests) {
        ordered_json attributes = ordered_json::array();
        for (const AttributePair& pair : ShownAttributes(request.attributes)) {
            ordered_json attribute = ordered_json::object();
            PutText(attribute, "key", pair.key);
            PutText(attribute, "value", pair.value);
            attributes.push_back(std::move(attribute));
        }
        requests.push_back({{"request", request.request},
                            {"name", RequestName(request.request)},
                            {"driver", Utf8(request.driver)},
                            {"attributes", std::move(attributes)}});
    }
    json["requests"] = std::move(requests);
    ordered_json writes = ordered_json::array();
    for (const RegistryWrite& write : report.registryWrites)
        writes.push_back({{"root", RootName(write.root)},
                          {"key", Utf8(KeyName(write.key))},
                          {"name", Utf8(write.name)},
                          {"value", Utf8(write.value)}});
    json["registryWrites"] = std::move(writes);
    ordered_json messages = ordered_json::array();
    for (const std::string& message : report.messages) messages.push_back(Utf8(message));
    json["messages"] = std::move(messages);
    json["result"] = report.result;
    if (report.replaces) json["replaces"] = true;
    if (!report.inPlace.empty()) json["inPlace"] = Utf8(report.inPlace);
    if (!report.failure.empty()) json["wouldFail"] = Utf8(report.failure);
    return json;
}

namespace {

void Write(std::ostream& out, const ordered_json& json) {
    // The texts are converted already; replacing is the last guard against a throw.
    out << json.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace

void WriteDryRunJson(std::ostream& out, const std::vector<DryRunReport>& reports, bool named) {
    if (!named && reports.size() == 1) return Write(out, DryRunReportJson(reports.front(), false));
    ordered_json components = ordered_json::array();
    for (const DryRunReport& report : reports)
        components.push_back(DryRunReportJson(report, named));
    Write(out, {{"components", std::move(components)}});
}

void WriteDriversJson(std::ostream& out, const std::vector<DriverRow>& rows) {
    ordered_json drivers = ordered_json::array();
    for (const DriverRow& row : rows) {
        ordered_json registration = ordered_json::object();
        for (const AttributePair& value : row.registration)
            registration[Utf8(value.key)] = Utf8(value.value);
        drivers.push_back({{"number", row.number},
                           {"description", Utf8(row.description)},
                           {"fileType", Utf8(row.fileType)},
                           {"registered", row.registered},
                           {"registration", std::move(registration)},
                           {"driverLength", row.driverLength}});
        if (!row.loadedSetupKey.empty()) drivers.back()["setupLoadedFrom"] = row.loadedSetupKey;
    }
    Write(out, drivers);
}

void WriteDataSourcesJson(std::ostream& out, const std::vector<DataSourceRow>& rows) {
    ordered_json json = {{"user", ordered_json::array()}, {"system", ordered_json::array()}};
    for (const DataSourceRow& row : rows) {
        ordered_json entry = ordered_json::object();
        if (row.unheldName.empty()) {
            PutText(entry, "name", row.name);
        } else {
            // JSON carries the name itself; it cannot be passed back to the command.
            entry["name"] = row.unheldName;
        }
        PutText(entry, "driver", row.driver);
        if (!row.unheldName.empty()) entry["inCodePage"] = false;
        json[row.scope].push_back(std::move(entry));
    }
    Write(out, json);
}

}  // namespace dunmere::cli
