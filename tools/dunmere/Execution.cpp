#include "Execution.h"

#include "DryRunPlatform.h"
#include "ReportingInstaller.h"
#include "StreamMessages.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/Binding.h>

#include <exception>

namespace dunmere::cli {

using namespace AccessDSNCreateUnit;

namespace {

// "add user DSN" and so on, for the lines that say what happened.
std::string Request(TDSNExecuteAction action) {
    switch (action) {
        case ADD_DSN: return "add user DSN";
        case CONFIG_DSN: return "configure user DSN";
        case REMOVE_DSN: return "remove user DSN";
        case ADD_SYS_DSN: return "add system DSN";
        case CONFIG_SYS_DSN: return "configure system DSN";
        case REMOVE_SYS_DSN: return "remove system DSN";
        case REMOVE_DEFAULT_DSN: return "remove the default data source";
    }
    return "execute the action of DSN";
}

std::string Done(TDSNExecuteAction action) {
    switch (action) {
        case ADD_DSN: return "added user DSN";
        case CONFIG_DSN: return "configured user DSN";
        case REMOVE_DSN: return "removed user DSN";
        case ADD_SYS_DSN: return "added system DSN";
        case CONFIG_SYS_DSN: return "configured system DSN";
        case REMOVE_SYS_DSN: return "removed system DSN";
        case REMOVE_DEFAULT_DSN: return "removed the default data source";
    }
    return "executed DSN";
}

// The installer's own message for a driver it does not know is a general one: name the
// driver and say how to register it.
void AdviseOnUnregisteredDriver(const std::string& head, Io& io) {
    std::string fileType;
    const std::string driver = AccessDSNCodeUnit::GetDSNTypeString(1, fileType);
    try {
        if (!AccessDSNCodeUnit::GetODBCInfo(driver).Driver.Str().empty()) return;
    } catch (const std::exception&) {
        // Advice only: a registry that cannot be read now leaves the installer's words alone.
        return;
    }
#ifdef _WIN32
    io.err << head << "the driver \"" << driver
           << "\" is not registered: install the Microsoft Access ODBC driver\n";
#else
    io.err << head << "the driver \"" << driver
           << "\" is not registered: register it with 'dunmere driver install' (as root)\n";
#endif
}

}  // namespace

bool ExecuteForReal(TAccessDSNCreator& creator, const std::string& where, Io& io) {
    const std::string head = "dunmere: " + (where.empty() ? std::string() : where + ": ");
    // The default data source is the driver's own: the name the component holds is not it.
    const std::string named = creator.GetAction() == REMOVE_DEFAULT_DSN
                                  ? std::string()
                                  : " '" + creator.GetDSNNameOrAlias() + "'";
    const std::string subject = Request(creator.GetAction()) + named;

    ReportingInstaller installer(*platform::Current().installer);
    bool succeeded = false;
    {
        platform::ScopedOverride report(platform::Services{&installer});
        succeeded = creator.Execute();
    }
    if (succeeded) {
        io.out << head << Done(creator.GetAction()) << named << "\n";
        return true;
    }
    if (installer.LastAnswer() == std::optional<bool>(true)) {
        // The installer did its part; only the workgroup step can have failed.
        io.err << head << "the ODBC installer did " << subject
               << ", but the DSN's key was not found to record its workgroup file SystemDB="
               << OneLine(creator.GetWorkGroupFile()) << '\n';
        return false;
    }
    if (installer.LastAnswer()) {
        for (const platform::InstallerError& error : installer.InstallerErrors())
            io.err << head << "installer error " << error.code << ": " << OneLine(error.message)
                   << '\n';
        AdviseOnUnregisteredDriver(head, io);
        io.err << head << "the ODBC installer refused to " << subject << '\n';
        return false;
    }
    io.err << head << "could not " << subject << ": no request was sent\n";
    return false;
}

DryRunReport ExecuteDryRun(TAccessDSNCreator& creator) {
    DryRunScope scope(creator.GetDSNNameOrAlias());
    const bool result = creator.Execute();
    DryRunReport report = scope.Report(result);
    report.component = creator.GetName();
    return report;
}

}  // namespace dunmere::cli
