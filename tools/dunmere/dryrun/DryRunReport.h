#pragma once
// What one Execute would have done: its installer requests, its registry writes and the
// messages it would have shown.

#include <platform/Registry.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dunmere::cli {

struct InstallerRequest {
    int32_t request = 0;
    std::string driver;
    std::string attributes;  // byte for byte, final NUL included
};

struct RegistryWrite {
    platform::RootKey root = platform::RootKey::CurrentUser;
    std::string key;  // the path the key was opened with
    std::string name;
    std::string value;
};

struct DryRunReport {
    std::string component;  // the component's name; empty for one built from the options
    std::vector<InstallerRequest> requests;
    std::vector<RegistryWrite> registryWrites;
    std::vector<std::string> messages;
    bool result = false;
    // Why the real run would fail where the dry run can tell; empty when it would succeed or
    // the failure is the component's own (told in messages).
    std::string failure;
    bool replaces = false;  // an add whose name a DSN of that scope holds already
    // The DSN file that the request would rewrite in place rather than replace, and why.
    std::string inPlace;
    // "user DSN 'X'" where the store would hold the DSN as it holds it now: the report says
    // it would leave it unchanged (and not that it would replace it).
    std::string unchanged;
    // --diff: the plan's listing of the DSN's stored pairs before and after.
    std::string diff;
};

}  // namespace dunmere::cli
