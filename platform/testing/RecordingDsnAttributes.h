#pragma once
// A data source attribute reader that answers what the test put in and records the questions.

#include <platform/DsnAttributes.h>

#include <map>
#include <utility>

namespace platform::testing {

class RecordingDsnAttributes final : public IDsnAttributes {
public:
    std::optional<std::vector<DsnAttribute>> Attributes(DsnScope scope,
                                                        const std::string& name) override;

    // Looked up by the exact name.
    std::map<std::pair<DsnScope, std::string>, std::vector<DsnAttribute>> stored;
    std::vector<std::pair<DsnScope, std::string>> asked;
};

}  // namespace platform::testing
