#include "execution/SelectedKeysInstaller.h"

#include "execution/OdbcKeys.h"

#include <dsn/RequestCodes.h>

#include <algorithm>

namespace dunmere::cli {

std::string SelectPairs(const std::string& attributes, const std::vector<std::string>& keys) {
    std::string selected;
    for (std::size_t start = 0; start < attributes.size() && attributes[start] != '\0';) {
        const std::size_t end = std::min(attributes.find('\0', start), attributes.size());
        const std::string_view pair = std::string_view(attributes).substr(start, end - start);
        const std::string_view key = pair.substr(0, pair.find('='));
        if (SameOdbcName(key, "DSN") ||
            std::any_of(keys.begin(), keys.end(),
                        [&](const std::string& k) { return SameOdbcName(key, k); }))
            selected.append(pair).push_back('\0');
        start = end + 1;
    }
    selected.push_back('\0');
    return selected;
}

bool SelectedKeysInstaller::SQLConfigDataSource(int32_t request, const std::string& driver,
                                                const std::string& attributes) {
    const bool configure = AccessDSNCodeUnit::IsConfigureRequest(request);
    return inner_.SQLConfigDataSource(request, driver,
                                      configure ? SelectPairs(attributes, keys_) : attributes);
}

}  // namespace dunmere::cli
