#pragma once
// What the store would hold of each DSN after a dry run's requests, planned without writing:
// the store as it is, with the changes of the requests recorded so far (the earlier
// components of a form among them). On Linux the plan is the DSN file's own (IniDocument) as
// the setup library's store would change it (drivers/access/DsnStore.h), with the setup
// library's request rules; elsewhere, and under a test's attribute reader, the request's keys
// applied to the DSN's key as the installer is asked to store them.

#include "execution/StoredDsn.h"

#include <platform/InstallerStore.h>

#include <cstdint>
#include <memory>
#include <string>

namespace dunmere::cli {

class StorePlan {
public:
    virtual ~StorePlan() = default;

    // The plan for the store in force: the DSN files' own (the store's files) where the native
    // reader is in force on Linux, the attributes' otherwise.
    static std::unique_ptr<StorePlan> ForCurrentStore(const platform::IInstallerStore& store);

    // The DSN as the plan holds it now.
    virtual StoredDsn Current(platform::DsnScope scope, const std::string& name) = 0;
    // Plans a request that the installer would accept: empty, or why the store would refuse
    // it (then the plan stays as it was).
    virtual std::string PlanRequest(int32_t request, const std::string& driver,
                                    const std::string& attributes) = 0;
    // Plans the workgroup step's write of a value into the DSN's key.
    virtual void PlanValue(platform::DsnScope scope, const std::string& dsn, const std::string& key,
                           const std::string& value) = 0;
};

#ifndef _WIN32
// The plan of unixODBC's DSN files, the store's own (IniStorePlan.cpp).
std::unique_ptr<StorePlan> MakeIniStorePlan(const platform::IInstallerStore& store);
#endif

}  // namespace dunmere::cli
