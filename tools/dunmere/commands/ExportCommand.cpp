// export: an existing Access DSN as a form file whose one TAccessDSNCreator adds it again.
// Each stored attribute goes to the property that feeds it; what no property holds is named
// in a warning, and the password is never written.

#include "commands/DsnCommands.h"

#include "output/CapturingMessages.h"
#include "cli/CliErrors.h"
#include "commands/FormDestination.h"
#include "commands/StoredAttributes.h"
#include "output/Reports.h"
#include "output/StreamMessages.h"

#include <component/AccessDSNCreateUnit.h>
#include <dsn/AccessDSNCodeUnit.h>
#include <platform/Binding.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>

namespace dunmere::cli {

namespace {

using AccessDSNCreateUnit::TAccessDSNCreator;
using platform::DsnScope;

struct Listed {
    std::string name;    // as the store spells it: names match without regard to case
    std::string driver;  // the description of the driver the DSN names
};

// The DSN as the data source list has it.
Listed ListedAs(const std::string& name, DsnScope scope,
                const std::vector<platform::DsnAttribute>& attributes) {
    platform::IDataSourceList& list = *platform::Current().dataSources;
    for (platform::DataSourceEntry& entry :
         scope == DsnScope::System ? list.SystemDataSources() : list.UserDataSources())
        if (SameAttributeKey(entry.name, name) && !entry.driver.empty())
            return {std::move(entry.name), std::move(entry.driver)};
    for (const platform::DsnAttribute& attribute : attributes)
        if (SameAttributeKey(attribute.key, "Driver")) return {name, attribute.value};
    return {name, ""};
}

}  // namespace

int ExportCommand(const std::string& name, const std::string& file, DsnScope scope, bool binary,
                  bool force, Io& io) {
    CheckFormDestination(file, force, binary, io);
    const std::vector<platform::DsnAttribute> attributes = ReadDsn(name, scope);
    std::string fileType;
    const std::string access = AccessDSNCodeUnit::GetDSNTypeString(1, fileType);
    const Listed listed = ListedAs(name, scope, attributes);
    const std::string& driver = listed.driver;
    if (driver != access)
        throw CliError("the " + ScopeName(scope) + " DSN '" + name + "' uses the driver \"" +
                       OneLine(driver) + "\", not \"" + access +
                       "\": only an Access DSN can be exported");

    AccessDSNCreateUnit::RegisterClasses();
    TAccessDSNCreator creator(nullptr);
    creator.SetName("AccessDSNCreator1");
    creator.SetAction(scope == DsnScope::System ? AccessDSNCreateUnit::ADD_SYS_DSN
                                                : AccessDSNCreateUnit::ADD_DSN);
    // The file recreates the DSN under the name it has, not as the command line spelled it.
    creator.SetDSNNameOrAlias(listed.name);
    // The component's constructor gives a user name, a description and a working directory
    // of its own; a DSN that stores none of them must not gain them.
    creator.SetUserID("");
    creator.SetDSNUserDescription("");

    std::vector<std::string> warnings;
    std::vector<std::string> unheld;
    const std::vector<const platform::DsnAttribute*> unmapped =
        ApplyStoredAttributes(creator, attributes, warnings);
    if (std::string disagreement = DatabaseDisagreement(attributes); !disagreement.empty())
        warnings.push_back(disagreement + ": the form file takes DBQ's");
    for (const platform::DsnAttribute* entry : unmapped) {
        const platform::DsnAttribute& attribute = *entry;
        // What Execute sends from the driver catalogue, and the driver itself, come back by
        // themselves.
        if (SameAttributeKey(attribute.key, "Driver")) continue;
        if (SameAttributeKey(attribute.key, "FIL") && attribute.value == fileType) continue;
        if (IsPasswordKey(attribute.key)) {
            if (!attribute.value.empty())
                warnings.push_back("the password (PWD) is never written to a form file");
            continue;
        }
        unheld.push_back(OneLine(attribute.key));
    }
    if (creator.GetDatabaseFile().empty())
        throw CliError("the " + ScopeName(scope) + " DSN '" + name +
                       "' has no database file (DBQ): a form file that could never run is not "
                       "written");

    for (const std::string& warning : warnings)
        io.err << "dunmere export: warning: " << warning << '\n';
    if (!unheld.empty()) {
        io.err << "dunmere export: warning: no property holds ";
        for (std::size_t i = 0; i < unheld.size(); ++i) io.err << (i ? ", " : "") << unheld[i];
        io.err << ": left out of the file\n";
    }
    WriteFormDestination(file, creator, force, binary, io);
    return kSuccess;
}

}  // namespace dunmere::cli
