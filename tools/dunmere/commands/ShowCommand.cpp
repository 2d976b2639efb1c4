#include "commands/DsnCommands.h"

#include "cli/CliErrors.h"
#include "commands/ConnectTimeReading.h"
#include "output/JsonText.h"
#include "output/Reports.h"
#include "commands/StoredAttributes.h"
#include "output/StreamMessages.h"

#include <platform/TextEncoding.h>

#include <nlohmann/json.hpp>

namespace dunmere::cli {

int ShowCommand(const std::string& name, platform::DsnScope scope, bool json, Io& io) {
    const std::vector<platform::DsnAttribute> attributes = ReadDsn(name, scope);
    if (std::string disagreement = DatabaseDisagreement(attributes); !disagreement.empty())
        io.err << "dunmere show: warning: " << disagreement << '\n';
    for (const std::string& difference : ConnectTimeDifferences(name, scope, attributes))
        io.err << "dunmere show: warning: " << difference << '\n';
    if (!json) {
        // A file edited by hand may hold any byte: no key or value may end its line early.
        for (const platform::DsnAttribute& attribute : attributes)
            io.out << ShownLine(attribute.key) << '='
                   << ShownLine(ShownValue(attribute.key, attribute.value)) << '\n';
        return kSuccess;
    }
    using nlohmann::ordered_json;
    ordered_json list = ordered_json::array();
    for (const platform::DsnAttribute& attribute : attributes) {
        ordered_json entry = ordered_json::object();
        PutText(entry, "key", attribute.key);
        PutText(entry, "value", ShownValue(attribute.key, attribute.value));
        list.push_back(std::move(entry));
    }
    ordered_json report = ordered_json::object();
    PutText(report, "name", name);
    report["scope"] = ScopeName(scope);
    report["attributes"] = std::move(list);
    io.out << report.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
    return kSuccess;
}

}  // namespace dunmere::cli
