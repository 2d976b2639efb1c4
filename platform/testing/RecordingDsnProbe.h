#pragma once
// A probe that answers what the test put in and keeps the connection strings it was given.

#include <platform/DsnProbe.h>

namespace platform::testing {

class RecordingDsnProbe final : public IDsnProbe {
public:
    ProbeResult Open(const std::string& connectionString) override {
        opened.push_back(connectionString);
        return answer;
    }

    ProbeResult answer;
    std::vector<std::string> opened;
};

}  // namespace platform::testing
