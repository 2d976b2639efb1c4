#include "OdbcInstaller.h"

#include <odbcinst.h>

#include <array>

namespace platform::unixodbc {

bool OdbcInstaller::SQLConfigDataSource(int32_t request, const std::string& driver,
                                        const std::string& attributes) {
    // The installer takes a 16-bit code: 65537 would otherwise arrive as an add.
    if (request < 0 || request > 0xFFFF) return false;
    // The list already ends in its own final NUL; the string's terminator is a spare.
    return ::SQLConfigDataSource(nullptr, static_cast<WORD>(request), driver.c_str(),
                                 attributes.c_str()) != 0;
}

std::vector<InstallerError> OdbcInstaller::InstallerErrors() {
    std::vector<InstallerError> errors;
    // The installer keeps up to eight messages, numbered from 1.
    for (WORD index = 1; index <= 8; ++index) {
        DWORD code = 0;
        std::array<char, 1024> message{};
        WORD length = 0;
        RETCODE rc = ::SQLInstallerError(index, &code, message.data(),
                                         static_cast<WORD>(message.size()), &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
        errors.push_back({static_cast<uint32_t>(code), message.data()});
    }
    return errors;
}

}  // namespace platform::unixodbc
