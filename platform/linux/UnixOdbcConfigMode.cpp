#include "UnixOdbcConfigMode.h"

#include <odbcinst.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform::unixodbc {

namespace {

constexpr const char* kSearchVariable = "ODBCSEARCH";

// Long enough that a free lock is never mistaken for a held one on a loaded machine; it is
// spent in full only where the lock is held, and then the request cannot go on anyway.
constexpr std::chrono::milliseconds kModeWait{2000};

static_assert(static_cast<unsigned short>(ConfigMode::Both) == ODBC_BOTH_DSN);
static_assert(static_cast<unsigned short>(ConfigMode::User) == ODBC_USER_DSN);
static_assert(static_cast<unsigned short>(ConfigMode::System) == ODBC_SYSTEM_DSN);

}  // namespace

std::optional<ConfigMode> SearchVariableMode() {
    const char* text = std::getenv(kSearchVariable);
    if (text == nullptr) return std::nullopt;
    for (ConfigMode mode : {ConfigMode::System, ConfigMode::User, ConfigMode::Both})
        if (std::strcmp(text, SearchVariableText(mode)) == 0) return mode;
    return std::nullopt;
}

const char* SearchVariableText(ConfigMode mode) {
    switch (mode) {
        case ConfigMode::User: return "ODBC_USER_DSN";
        case ConfigMode::System: return "ODBC_SYSTEM_DSN";
        case ConfigMode::Both: break;
    }
    return "ODBC_BOTH_DSN";
}

std::optional<ConfigMode> ConfigModeWithoutWaiting() {
    // Shared with the asking thread, which may finish long after this call: where the lock is
    // held it gets its answer only when the caller's SQLConfigDataSource lets go.
    struct Answer {
        std::mutex mutex;
        std::condition_variable given;
        std::optional<ConfigMode> mode;
    };
    auto answer = std::make_shared<Answer>();
    try {
        std::thread([answer] {
            UWORD mode = ODBC_BOTH_DSN;
            SQLGetConfigMode(&mode);
            std::lock_guard<std::mutex> lock(answer->mutex);
            answer->mode = static_cast<ConfigMode>(mode);
            answer->given.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;  // no thread to be had: the mode is not known
    }
    std::unique_lock<std::mutex> lock(answer->mutex);
    answer->given.wait_for(lock, kModeWait, [&] { return answer->mode.has_value(); });
    return answer->mode;
}

std::optional<ConfigMode> RequestConfigMode() {
    if (std::optional<ConfigMode> mode = SearchVariableMode()) return mode;
    return ConfigModeWithoutWaiting();
}

std::optional<std::string> SearchVariableMove(bool systemRequest) {
    std::optional<ConfigMode> mode = SearchVariableMode();
    // Writes in mode "both" go to the user file.
    if (!mode || (*mode == ConfigMode::System) == systemRequest) return std::nullopt;
    return std::string(kSearchVariable) + "=" + SearchVariableText(*mode) +
           " sends every request to the " + (systemRequest ? "user" : "system") +
           " DSNs, not to the " + (systemRequest ? "system" : "user") + " DSNs this one is for";
}

bool SearchVariableShows(bool systemDsns) {
    std::optional<ConfigMode> mode = SearchVariableMode();
    if (!mode || *mode == ConfigMode::Both) return true;
    return (*mode == ConfigMode::System) == systemDsns;
}

std::optional<ConfigMode> ModeOfRequest(int request) {
    switch (request) {
        case ODBC_ADD_DSN:
        case ODBC_CONFIG_DSN:
        case ODBC_REMOVE_DSN:
        case ODBC_REMOVE_DEFAULT_DSN: return ConfigMode::User;
        case ODBC_ADD_SYS_DSN:
        case ODBC_CONFIG_SYS_DSN:
        case ODBC_REMOVE_SYS_DSN: return ConfigMode::System;
        default: return std::nullopt;
    }
}

SearchVariableScope::SearchVariableScope(std::optional<ConfigMode> requestMode) {
    // A value that names no mode is one unixODBC ignores: it stands aside for the call.
    if (!requestMode || SearchVariableMode()) return;
    if (const char* text = std::getenv(kSearchVariable)) previous_ = text;
    set_ = ::setenv(kSearchVariable, SearchVariableText(*requestMode), 1) == 0;
}

SearchVariableScope::~SearchVariableScope() {
    if (!set_) return;
    if (previous_) ::setenv(kSearchVariable, previous_->c_str(), 1);
    else ::unsetenv(kSearchVariable);
}

}  // namespace platform::unixodbc
