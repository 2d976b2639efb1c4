#include "commands/Commands.h"

#include "cli/CliErrors.h"
#include "commands/FormDestination.h"
#include "execution/Preconditions.h"
#include "output/StreamMessages.h"

#include <framework/vcl/FormCharacters.h>
#include <framework/vcl/FormIdentifiers.h>

namespace dunmere::cli {

namespace {

// A component's name is a name of form files (the DSN name has rules of its own).
void CheckComponentName(const std::string& name) {
    std::string why;
    try {
        why = platform::vcl::WhyNoName(platform::vcl::SystemTextToFormName(name),
                                       platform::vcl::TNameRule::Unicode);
    } catch (const platform::vcl::ECharacterError& error) {
        why = error.what();
    }
    if (!why.empty()) {
        throw CliError("--component: '" + OneLine(name) + "' is no component name: " + why +
                       " (a name is letters and digits of any script and '_', and starts with "
                       "a letter or '_')");
    }
}

}  // namespace

int SaveFormCommand(const std::string& file, const std::string& component,
                    const CreatorOptions& options, AccessDSNCreateUnit::TDSNExecuteAction action,
                    bool binary, bool force, Io& io) {
    CheckFormDestination(file, force, binary, io);
    AccessDSNCreateUnit::RegisterClasses();
    CheckComponentName(component);
    AccessDSNCreateUnit::TAccessDSNCreator creator(nullptr);
    creator.SetName(component);
    creator.SetAction(action);
    options.ApplyTo(creator);
    // A file that could never run is not written.
    CheckBeforeExecute(creator, io.services.store, "");
    WriteFormDestination(file, creator, force, binary, io);
    return kSuccess;
}

}  // namespace dunmere::cli
