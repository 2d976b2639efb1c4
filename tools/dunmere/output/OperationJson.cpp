// The writing commands' JSON document: one operation per DSN (per component of a form), what
// each changed, and the DSN's stored attributes, never a password's value.

#include "output/OperationReport.h"

#include "output/DryRunJson.h"

#include <platform/TextEncoding.h>

#include <nlohmann/json.hpp>

namespace dunmere::cli {

namespace {

using nlohmann::ordered_json;

std::string Utf8(const std::string& text) { return platform::AnsiToUtf8(text); }

ordered_json AttributesJson(const std::optional<std::vector<platform::DsnAttribute>>& attributes) {
    if (!attributes) return nullptr;
    ordered_json json = ordered_json::object();
    for (const platform::DsnAttribute& pair : Shown(*attributes))
        json[Utf8(pair.key)] = Utf8(pair.value);
    return json;
}

ordered_json Strings(const std::vector<std::string>& texts) {
    ordered_json json = ordered_json::array();
    for (const std::string& text : texts) json.push_back(Utf8(text));
    return json;
}

ordered_json OperationJson(const OperationReport& operation, bool diff) {
    ordered_json json = ordered_json::object();
    json["command"] = operation.command;
    if (!operation.action.empty()) json["action"] = operation.action;
    if (!operation.component.empty()) json["component"] = Utf8(operation.component);
    if (operation.dsn) json["dsn"] = Utf8(*operation.dsn);
    if (!operation.driver.empty()) json["driver"] = Utf8(operation.driver);
    if (operation.dsn) json["scope"] = operation.scope;
    json["changed"] = operation.changed;
    json["outcome"] = operation.outcome;
    json["messages"] = Strings(operation.messages);
    if (operation.dsn) json["attributes"] = AttributesJson(operation.after);
    if (diff && operation.dsn)
        json["diff"] = {{"before", AttributesJson(operation.before)},
                        {"after", AttributesJson(operation.after)}};
    json["result"] = operation.result;
    if (!operation.result) json["error"] = Utf8(operation.error);
    return json;
}

}  // namespace

void WriteOperationsJson(std::ostream& out, const CommandReport& report, bool named) {
    ordered_json json = ordered_json::object();
    json["dryRun"] = report.dryRun;
    json["result"] = report.Result();
    json["changed"] = report.Changed();
    ordered_json operations = ordered_json::array();
    for (const OperationReport& operation : report.operations)
        operations.push_back(OperationJson(operation, report.diff));
    json["operations"] = std::move(operations);
    json["messages"] = Strings(report.messages);
    if (report.dryRun) {
        // The keys a dry run's document had: a single request's at the top, a form's under
        // "components".
        std::vector<const DryRunReport*> records;
        for (const OperationReport& operation : report.operations)
            if (operation.dryRun) records.push_back(&*operation.dryRun);
        if (!named && records.size() == 1) {
            const ordered_json record = DryRunReportJson(*records.front(), false);
            for (auto at = record.begin(); at != record.end(); ++at)
                if (at.key() != "result") json[at.key()] = at.value();
        } else {
            ordered_json components = ordered_json::array();
            for (const DryRunReport* record : records)
                components.push_back(DryRunReportJson(*record, named));
            json["components"] = std::move(components);
        }
    }
    if (!json["result"].get<bool>()) json["error"] = Utf8(report.FirstError());
    out << json.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace dunmere::cli
