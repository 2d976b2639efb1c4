#pragma once
// A shell that records each request, with null texts kept apart from empty ones, and answers
// with a result of the test's choosing.

#include <framework/shell/Shell.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::shell::testing {

struct ShellRequest {
    TWindowHandle owner = 0;
    std::optional<std::string> verb;
    std::optional<std::string> file;
    std::optional<std::string> parameters;
    std::optional<std::string> directory;
    std::int32_t showCommand = 0;
};

class RecordingShell final : public IShell {
public:
    std::intptr_t ShellExecuteA(TWindowHandle owner, const char* verb, const char* file,
                                const char* parameters, const char* directory,
                                std::int32_t showCommand) override;

    std::vector<ShellRequest> requests;
    // 2 is the shell's "file not found".
    std::intptr_t result = 42;

private:
    ScopedShell bound_{*this};
};

}  // namespace platform::shell::testing
