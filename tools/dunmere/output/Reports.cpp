#include "output/Reports.h"

#include <dsn/RequestCodes.h>
#include <platform/TextEncoding.h>

#include <algorithm>
#include <cctype>

namespace dunmere::cli {

bool IsPasswordKey(const std::string& key) {
    std::string upper = key;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper == "PWD";
}

std::string ShownValue(const std::string& key, const std::string& value) {
    return IsPasswordKey(key) && !value.empty() ? "********" : value;
}

std::vector<AttributePair> ShownAttributes(const std::string& attributes) {
    std::vector<AttributePair> pairs;
    std::size_t start = 0;
    // Each pair ends at its NUL; the empty text before the final NUL ends the list.
    while (start < attributes.size()) {
        std::size_t end = attributes.find('\0', start);
        if (end == std::string::npos) end = attributes.size();
        if (end == start) break;
        std::string pair = attributes.substr(start, end - start);
        std::size_t equals = pair.find('=');
        AttributePair shown{pair.substr(0, equals),
                            equals == std::string::npos ? std::string() : pair.substr(equals + 1)};
        shown.value = ShownValue(shown.key, shown.value);
        pairs.push_back(std::move(shown));
        start = end + 1;
    }
    return pairs;
}

std::string RequestName(int32_t request) {
    static const char* const kNames[] = {
        "ODBC_ADD_DSN",        "ODBC_CONFIG_DSN",     "ODBC_REMOVE_DSN",        "ODBC_ADD_SYS_DSN",
        "ODBC_CONFIG_SYS_DSN", "ODBC_REMOVE_SYS_DSN", "ODBC_REMOVE_DEFAULT_DSN"};
    using namespace AccessDSNCodeUnit;
    return request >= ODBC_ADD_DSN && request <= ODBC_REMOVE_DEFAULT_DSN
               ? kNames[request - ODBC_ADD_DSN]
               : "";
}

std::string RootName(platform::RootKey root) {
    return root == platform::RootKey::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::string PlaceName(platform::RootKey root, const std::string& path) {
    std::string place = RootName(root) + "\\" + KeyName(path);
#ifdef _WIN32
    if (root == platform::RootKey::LocalMachine) place += " (the 32-bit view)";
#endif
    return place;
}

std::string KeyName(const std::string& path) {
    std::string_view rest = path;
    if (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
    if (platform::EndsWithCharacter(rest, '\\')) rest.remove_suffix(1);
    return std::string(rest);
}

}  // namespace dunmere::cli
