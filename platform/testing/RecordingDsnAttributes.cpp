/*
 * Logs each question before the lookup, so unknown names are recorded too; those give nullopt,
 * while a stored empty list stays an empty list.
 */
#include "RecordingDsnAttributes.h"

namespace platform::testing {

std::optional<std::vector<DsnAttribute>> RecordingDsnAttributes::Attributes(
    DsnScope scope, const std::string& name) {
    asked.emplace_back(scope, name);
    auto found = stored.find({scope, name});
    if (found == stored.end()) return std::nullopt;
    return found->second;
}

}  // namespace platform::testing
