#include "OdbcInstallerApi.h"

#ifdef _WIN32
#include <windows.h>  // odbcinst.h needs its types first
#endif

#include <odbcinst.h>

#include <array>

namespace platform::odbcinst {

bool OdbcInstallerApi::SQLConfigDataSource(int32_t request, const std::string& driver,
                                           const std::string& attributes) {
    // fRequest is 16 bits: a code beyond it would arrive cut down to another request,
    // 65537 as an add. Such a code is no request at all.
    if (request < 0 || request > 0xFFFF) return false;
    // The list already ends in its own final NUL; the string's terminator is a spare.
    return ::SQLConfigDataSource(nullptr, static_cast<WORD>(request), driver.c_str(),
                                 attributes.c_str()) != 0;
}

std::vector<InstallerError> OdbcInstallerApi::InstallerErrors() {
    std::vector<InstallerError> errors;
    // The installer keeps up to eight messages, numbered from 1.
    for (WORD index = 1; index <= 8; ++index) {
        DWORD code = 0;
        std::array<char, SQL_MAX_MESSAGE_LENGTH + 1> message{};
        WORD length = 0;
        RETCODE rc = ::SQLInstallerError(index, &code, message.data(),
                                         static_cast<WORD>(message.size()), &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
        errors.push_back({static_cast<uint32_t>(code), message.data()});
    }
    return errors;
}

}  // namespace platform::odbcinst
