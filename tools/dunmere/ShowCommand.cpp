#include "DsnCommands.h"

#include "CliErrors.h"
#include "ConnectTimeReading.h"
#include "Reports.h"
#include "StoredAttributes.h"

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
        for (const platform::DsnAttribute& attribute : attributes)
            io.out << attribute.key << '=' << ShownValue(attribute.key, attribute.value) << '\n';
        return kSuccess;
    }
    using nlohmann::ordered_json;
    auto utf8 = [](const std::string& text) { return platform::AnsiToUtf8(text); };
    ordered_json list = ordered_json::array();
    for (const platform::DsnAttribute& attribute : attributes)
        list.push_back({{"key", utf8(attribute.key)},
                        {"value", utf8(ShownValue(attribute.key, attribute.value))}});
    ordered_json report = {
        {"name", utf8(name)}, {"scope", ScopeName(scope)}, {"attributes", std::move(list)}};
    io.out << report.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
    return kSuccess;
}

}  // namespace dunmere::cli
