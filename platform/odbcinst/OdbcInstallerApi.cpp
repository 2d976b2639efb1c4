#include "OdbcInstallerApi.h"

#ifdef _WIN32
#include <windows.h>  // odbcinst.h needs its types first
#endif

#include <odbcinst.h>

#include <cstring>
#include <vector>

#include <platform/Binding.h>

namespace platform {

IOdbcInstaller& Installer() {
    if (IOdbcInstaller* bound = Current().installer) return *bound;
    return *odbcinst::NativeInstaller();
}

}  // namespace platform

namespace platform::odbcinst {

#ifdef _WIN32
// On Linux the native installer is unixODBC's with the request's scope named for the setup
// library (platform/linux/UnixOdbcInstaller.cpp).
IOdbcInstaller* NativeInstaller() {
    static OdbcInstallerApi installer;
    return &installer;
}
#endif

bool OdbcInstallerApi::SQLConfigDataSource(int32_t request, const std::string& driver,
                                           const std::string& attributes) {
    // fRequest is 16 bits: a code beyond it would arrive cut down to another request,
    // 65537 as an add. Such a code is no request at all.
    if (request < 0 || request > 0xFFFF) return false;
    // The list already ends in its own final NUL; the string's terminator is a spare.
    return ::SQLConfigDataSource(nullptr, static_cast<WORD>(request), driver.c_str(),
                                 attributes.c_str()) != 0;
}

std::vector<InstallerError> ReadInstallerErrors(const InstallerErrorReader& read) {
    // The message buffer may be told at most SQL_MAX_MESSAGE_LENGTH less the NUL's place.
    constexpr uint16_t kCapacity = SQL_MAX_MESSAGE_LENGTH - 1;
    std::vector<InstallerError> errors;
    // The installer keeps up to eight errors, numbered from 1; SQL_NO_DATA follows the last.
    for (uint16_t index = 1; index <= 8; ++index) {
        std::vector<char> message(kCapacity + 1, '\0');
        uint32_t code = 0;
        uint16_t length = 0;
        const int16_t rc = read(index, code, message.data(), kCapacity, length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
        // Only as far as its NUL, and never past the buffer the call was given.
        InstallerError error{code, std::string(message.data(), strnlen(message.data(), kCapacity))};
        if (rc == SQL_SUCCESS_WITH_INFO || length >= kCapacity) error.message += "...";
        errors.push_back(std::move(error));
    }
    return errors;
}

std::vector<InstallerError> OdbcInstallerApi::InstallerErrors() {
    return ReadInstallerErrors([](uint16_t index, uint32_t& code, char* message, uint16_t capacity,
                                  uint16_t& length) -> int16_t {
        DWORD errorCode = 0;
        WORD messageLength = 0;
        const RETCODE rc =
            ::SQLInstallerError(index, &errorCode, message, capacity, &messageLength);
        code = static_cast<uint32_t>(errorCode);
        length = messageLength;
        return static_cast<int16_t>(rc);
    });
}

}  // namespace platform::odbcinst
