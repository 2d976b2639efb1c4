#include "RecordingShell.h"

namespace platform::shell::testing {

namespace {

std::optional<std::string> Given(const char* text) {
    if (text == nullptr) return std::nullopt;
    return std::string(text);
}

}  // namespace

std::intptr_t RecordingShell::ShellExecuteA(TWindowHandle owner, const char* verb, const char* file,
                                            const char* parameters, const char* directory,
                                            std::int32_t showCommand) {
    requests.push_back(
        {owner, Given(verb), Given(file), Given(parameters), Given(directory), showCommand});
    return result;
}

}  // namespace platform::shell::testing
