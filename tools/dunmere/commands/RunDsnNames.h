#pragma once
// The DSN names of each scope during one run of a form: read once, then kept as the run's
// components add and remove DSNs (a dry run counts what it predicts they would do). A form
// of thousands of components would otherwise read the DSN file once for each, and a dry run
// could not tell that a component configures a DSN an earlier one adds.

#include <component/AccessDSNCreateUnit.h>

#include <optional>
#include <string>
#include <unordered_set>

namespace dunmere::cli {

class RunDsnNames {
public:
    // Whether a DSN of that name is there in that scope (system or user) now.
    bool Has(bool system, const std::string& name);
    // Whether an earlier component of this run added it.
    bool AddedByThisRun(bool system, const std::string& name) const;
    // Whether the component adds a DSN over one of the same name.
    bool Replaces(const AccessDSNCreateUnit::TAccessDSNCreator& creator);
    // What the component did (or, in a dry run, would do) to the names.
    void Done(const AccessDSNCreateUnit::TAccessDSNCreator& creator);

private:
    struct Scope {
        std::optional<std::unordered_set<std::string>> names;  // read when first asked
        std::unordered_set<std::string> added;
    };
    Scope& Of(bool system);
    std::unordered_set<std::string>& Names(bool system);

    Scope user_, system_;
};

}  // namespace dunmere::cli
