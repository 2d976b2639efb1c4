#include "execution/Preconditions.h"

#include "cli/CliErrors.h"
#include "output/StreamMessages.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/OdbcNames.h>
#include <platform/TextEncoding.h>

#include <algorithm>

namespace dunmere::cli {

using namespace AccessDSNCreateUnit;

bool IsAddAction(TDSNExecuteAction action) { return action == ADD_DSN || action == ADD_SYS_DSN; }

bool IsConfigureAction(TDSNExecuteAction action) {
    return action == CONFIG_DSN || action == CONFIG_SYS_DSN;
}

namespace {

// The limit counts the bytes of the code page, which are characters only while every one is
// ASCII: 20 katakana are 40 bytes under code page 932.
std::string LengthUnit(const std::string& name) {
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? " bytes long" : " bytes long in " + platform::AnsiCodePageName();
}

}  // namespace

void CheckBeforeExecute(const TAccessDSNCreator& creator,
                        [[maybe_unused]] const platform::IInstallerStore& store,
                        const std::string& where, bool fromStore) {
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
                       std::to_string(name.size()) + LengthUnit(name) +
                       ": a DSN name takes at most " + std::to_string(kMaxDsnName) + " bytes");
#ifndef _WIN32
    // unixODBC's installer and its setup libraries write where ODBCSEARCH says, whatever the
    // request: the DSN would land where the command does not say it lands.
    const TDSNExecuteAction action = creator.GetAction();
    const bool system =
        action == ADD_SYS_DSN || action == CONFIG_SYS_DSN || action == REMOVE_SYS_DSN;
    if (std::optional<std::string> move = store.ScopeMove(system))
        throw CliError(prefix + *move + ": unset ODBCSEARCH, or " +
                       (system ? "leave out --system" : "give --system"));
    // unixODBC trims a DSN name when it writes the section, not when it looks one up: the
    // name would be written as another DSN's (the registry of Windows keeps it as given).
    if (store.WrittenName(name) != name)
        throw CliError(prefix + "the DSN name '" + ShownLine(name) +
                       "' is refused: it begins or ends with a blank, which unixODBC drops");
    // The workgroup file becomes the DSN's SystemDB line: it must be read back as given.
    const std::string workgroup = creator.GetWorkGroupFile();
    if (!workgroup.empty()) {
        std::string fault = store.ValueFault(workgroup);
        if (fault.empty() && std::string("SystemDB=").size() + workgroup.size() > store.MaxLine())
            fault = "is longer than a line of unixODBC's INI files takes (" +
                    std::to_string(store.MaxLine()) + " characters with SystemDB=)";
        if (!fault.empty())
            throw CliError(prefix + "the workgroup file '" + store.ShownText(workgroup) +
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
        throw CliError(prefix +
                       "a configure request sends every attribute: it needs the database file" +
                       (where.empty() ? " (--database)" : "") + ", or the DSN would lose it");
}

}  // namespace dunmere::cli
