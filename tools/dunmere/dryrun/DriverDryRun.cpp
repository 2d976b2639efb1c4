#include "dryrun/DriverDryRun.h"

#include "cli/CliErrors.h"
#include "output/JsonText.h"
#include "output/StreamMessages.h"

#include <platform/TextEncoding.h>

#include <nlohmann/json.hpp>

#include <vector>

namespace dunmere::cli {

namespace {

using drivers::access::RegistrationKeys;
using drivers::access::RegistrationPlan;
using drivers::access::RemoveOutcome;
using nlohmann::ordered_json;

struct Told {
    std::string outcome;                                    // as the JSON report names it
    std::string line;                                       // what the text says first
    const std::optional<RegistrationKeys>* keys = nullptr;  // the keys listed under it
};

std::string Counts(const RegistrationPlan& plan) {
    return "usage count " + std::to_string(plan.countBefore) + " before, " +
           std::to_string(plan.countAfter) + " after";
}

Told Tell(const std::string& command, const RegistrationPlan& plan) {
    const std::string driver = std::string("\"") + drivers::access::kAccessDriverName + "\"";
    const std::string file = OneLine(plan.file);
    if (command == "driver install") {
        if (!plan.changes)
            return {"unchanged",
                    "dunmere: would leave " + driver +
                        " unchanged: it is registered as it would "
                        "be in " +
                        file + " (usage count " + std::to_string(plan.countAfter) + "):",
                    &plan.after};
        return {"registered",
                (plan.before ? "dunmere: would change the registration of " + driver + " in "
                             : "dunmere: would register " + driver + " in ") +
                    file + " (" + Counts(plan) + "), its keys as they would be stored:",
                &plan.after};
    }
    switch (plan.outcome) {
        case RemoveOutcome::Removed:
            return {"unregistered",
                    "dunmere: would remove " + driver + " from " + file + " (" + Counts(plan) +
                        "), with its keys:",
                    &plan.before};
        case RemoveOutcome::CountedDown:
            return {"countedDown",
                    "dunmere: would count " + driver + " down in " + file + " (" + Counts(plan) +
                        "): its registration stays for the installers that counted it up too, "
                        "its keys as they would be stored:",
                    &plan.after};
        case RemoveOutcome::NotOurs:
            return {"unchanged",
                    "dunmere: would leave " + driver +
                        " unchanged: it is registered with another "
                        "setup library than dunmere's",
                    nullptr};
        case RemoveOutcome::NotRegistered:
        case RemoveOutcome::Failed:
            break;
    }
    return {"unchanged",
            "dunmere: would leave " + driver + " unchanged: it is not registered in " + file,
            nullptr};
}

std::vector<std::string> KeyLines(const std::optional<RegistrationKeys>& keys) {
    std::vector<std::string> lines;
    if (keys)
        for (const auto& [key, value] : *keys) lines.push_back(OneLine(key) + "=" + OneLine(value));
    return lines;
}

ordered_json KeysJson(const std::optional<RegistrationKeys>& keys) {
    if (!keys) return nullptr;
    ordered_json object = ordered_json::object();
    for (const auto& [key, value] : *keys) PutText(object, key, value);
    return object;
}

}  // namespace

int WriteDriverDryRun(const std::string& command, const RegistrationPlan& plan, bool planned,
                      const std::string& error, bool json, Io& io) {
    const Told told = planned ? Tell(command, plan) : Told{"failed", "would fail: " + error};
    const std::vector<std::string> keys =
        told.keys ? KeyLines(*told.keys) : std::vector<std::string>();
    if (!json) {
        io.out << OneLine(told.line) << '\n';
        for (const std::string& line : keys) io.out << "  " << line << '\n';
        return planned ? kSuccess : kRefused;
    }
    ordered_json operation = {{"command", command},
                              {"driver", drivers::access::kAccessDriverName},
                              {"changed", planned && plan.changes},
                              {"outcome", told.outcome},
                              {"messages", ordered_json::array()}};
    operation["messages"].push_back(platform::AnsiToUtf8(told.line));
    if (planned) {
        PutText(operation, "file", plan.file);
        operation["attributes"] = KeysJson(plan.after);
        operation["registration"] = {{"before", KeysJson(plan.before)},
                                     {"after", KeysJson(plan.after)}};
        operation["usageCount"] = {{"before", plan.countBefore}, {"after", plan.countAfter}};
    }
    ordered_json report = {{"dryRun", true},
                           {"result", planned},
                           {"changed", planned && plan.changes},
                           {"operations", ordered_json::array({operation})},
                           {"messages", ordered_json::array()}};
    if (!planned) report["error"] = platform::AnsiToUtf8(error);
    io.out << report.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
    return planned ? kSuccess : kRefused;
}

}  // namespace dunmere::cli
