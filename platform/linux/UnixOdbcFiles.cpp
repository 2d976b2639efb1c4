#include "UnixOdbcFiles.h"

#include "UnixOdbcConfigMode.h"

#include <array>

// unixODBC resolves its file locations in these exported functions, which its own
// tools use; its header for them is internal to its build, so they are declared here.
extern "C" {
int _odbcinst_UserINI(char* fileName, int verify);
int _odbcinst_SystemINI(char* fileName, int verify);
char* odbcinst_system_file_path(char* buffer);
char* odbcinst_system_file_name(char* buffer);
}

namespace platform::unixodbc {

namespace {
constexpr std::size_t kPathCapacity = 4096;  // ODBC_FILENAME_MAX in unixODBC is smaller
}

std::string UserDsnFile() {
    std::array<char, kPathCapacity> buffer{};
    _odbcinst_UserINI(buffer.data(), 0);
    return buffer.data();
}

std::string SystemDsnFile() {
    std::array<char, kPathCapacity> buffer{};
    _odbcinst_SystemINI(buffer.data(), 0);
    return buffer.data();
}

std::string DriverFile() {
    std::array<char, kPathCapacity> path{};
    std::array<char, kPathCapacity> name{};
    return std::string(odbcinst_system_file_path(path.data())) + "/" +
           odbcinst_system_file_name(name.data());
}

std::optional<std::string> DsnFileForRequestMode() {
    std::optional<ConfigMode> mode = RequestConfigMode();
    if (!mode) return std::nullopt;
    return *mode == ConfigMode::System ? SystemDsnFile() : UserDsnFile();
}

}  // namespace platform::unixodbc
