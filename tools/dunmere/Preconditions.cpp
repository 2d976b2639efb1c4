#include "Preconditions.h"

#include "CliErrors.h"
#include "StreamMessages.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/OdbcNames.h>

#ifndef _WIN32
#include <platform/linux/IniText.h>
#endif

namespace dunmere::cli {

using namespace AccessDSNCreateUnit;

bool IsAddAction(TDSNExecuteAction action) {
    return action == ADD_DSN || action == ADD_SYS_DSN;
}

bool IsConfigureAction(TDSNExecuteAction action) {
    return action == CONFIG_DSN || action == CONFIG_SYS_DSN;
}

void CheckBeforeExecute(const TAccessDSNCreator& creator, const std::string& where,
                        bool fromStore) {
    const std::string prefix = where.empty() ? std::string() : where + ": ";
    const std::string name = creator.GetDSNNameOrAlias();
    if (!AccessDSNCodeUnit::IsValidDSNName(name))
        throw CliError(prefix + "the DSN name '" + ShownLine(name) +
                       "' is refused: a DSN name holds no control character and none of "
                       "[ ] { } ( ) , ; ? * = ! @ \\");
    if (platform::IsDataSourceIndexName(name))
        throw CliError(prefix + "the DSN name '" + ShownLine(name) +
                       "' is refused: " + kIndexNameFault);
    // The driver manager refuses a longer name when the DSN is opened (unixODBC's installer
    // when it is made): refused here, before any request.
    if (creator.GetAction() != REMOVE_DEFAULT_DSN && name.size() > kMaxDsnName)
        throw CliError(prefix + "the DSN name '" + ShownLine(name) + "' is " +
                       std::to_string(name.size()) + " characters long: a DSN name takes at most " +
                       std::to_string(kMaxDsnName));
#ifndef _WIN32
    // unixODBC trims a DSN name when it writes the section, not when it looks one up: the
    // name would be written as another DSN's (the registry of Windows keeps it as given).
    if (platform::unixodbc::IniTrim(name) != name)
        throw CliError(prefix + "the DSN name '" + ShownLine(name) +
                       "' is refused: it begins or ends with a blank, which unixODBC drops");
    // The workgroup file becomes the DSN's SystemDB line: it must be read back as given.
    const std::string workgroup = creator.GetWorkGroupFile();
    if (!workgroup.empty()) {
        std::string fault = platform::unixodbc::ValueFault(workgroup);
        if (fault.empty() && std::string("SystemDB=").size() + workgroup.size() >
                                 platform::unixodbc::kMaxIniLine)
            fault = "is longer than a line of unixODBC's INI files takes (" +
                    std::to_string(platform::unixodbc::kMaxIniLine) + " characters with SystemDB=)";
        if (!fault.empty())
            throw CliError(prefix + "the workgroup file '" + platform::unixodbc::ShownText(workgroup) +
                           "' is refused: it " + fault + " (--workgroup)");
    }
#endif
    if (IsAddAction(creator.GetAction())) {
        if (name.empty())
            throw CliError(prefix + "the DSN name must not be empty to add a DSN (--name)");
        if (creator.GetDatabaseFile().empty())
            throw CliError(prefix + "adding a DSN needs the database file (--database)");
    }
    // A configure request sends every attribute, an empty one too: without a database file
    // it would leave the DSN pointing nowhere.
    if (IsConfigureAction(creator.GetAction()) && creator.GetDatabaseFile().empty() && !fromStore)
        throw CliError(prefix + (where.empty() ? "configuring a DSN with --reset needs the "
                                                 "database file (--database)"
                                               : "configuring a DSN needs the database file") +
                       ", or the DSN would lose it");
}

}  // namespace dunmere::cli
