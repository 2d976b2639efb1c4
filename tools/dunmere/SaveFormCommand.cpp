/*
 * Builds one component from the command's options, checks it and writes it to a form file as text
 * or binary.
 */
#include "Commands.h"

#include "CliErrors.h"
#include "Preconditions.h"

#include <platform/vcl/FormFiles.h>

namespace dunmere::cli {

int SaveFormCommand(const std::string& file, const CreatorOptions& options,
                    AccessDSNCreateUnit::TDSNExecuteAction action, bool binary, Io& io) {
    AccessDSNCreateUnit::RegisterClasses();
    AccessDSNCreateUnit::TAccessDSNCreator creator(nullptr);
    // The name is fixed, so each file saved here carries the same one.
    creator.SetName("AccessDSNCreator1");
    creator.SetAction(action);
    options.ApplyTo(creator);
    // A file that could never run is not written.
    CheckBeforeExecute(creator, "");
    // A filer error leaves as a CliError with the same text, as a failed check does, and the
    // success line is then not printed.
    try {
        platform::vcl::SaveFormFile(file, creator,
                                    binary ? platform::vcl::TFormFormat::Binary
                                           : platform::vcl::TFormFormat::Text);
    } catch (const platform::vcl::EFilerError& error) {
        throw CliError(error.what());
    }
    io.out << "dunmere: wrote " << file << '\n';
    return kSuccess;
}

}  // namespace dunmere::cli
