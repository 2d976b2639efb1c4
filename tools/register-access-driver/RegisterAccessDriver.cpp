// dunmere-register-driver: registers "Microsoft Access Driver (*.mdb)" with unixODBC,
// with MDB Tools' driver and our setup library, or removes the registration.

#include <AccessDriverRegistration.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Exit codes, so that a script can tell a registration that failed from a wrong command line.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Prints the optional complaint and then the help text, both to stderr. A null message gives the
// help alone. Returning kUsage lets callers write "return Usage(...)".
int Usage(const char* message) {
    if (message != nullptr) std::fprintf(stderr, "dunmere-register-driver: %s\n", message);
    // Strings returned by value here live until the end of the whole statement, so their c_str()
    // pointers stay valid during the print.
    std::fprintf(stderr,
                 "usage: dunmere-register-driver install [--driver PATH] [--setup PATH]\n"
                 "       dunmere-register-driver remove\n"
                 "  --driver PATH  the ODBC driver library (default: %s)\n"
                 "  --setup PATH   the setup library exporting ConfigDSN (default: %s)\n",
                 drivers::access::DefaultMdbToolsDriver().empty()
                     ? "none found at build time"
                     : drivers::access::DefaultMdbToolsDriver().c_str(),
                 drivers::access::SetupLibraryBesideExecutable().c_str());
    return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no command given");
    std::string_view command = argv[1];
    if (command == "--help" || command == "-h") return Usage(nullptr), 0;

    drivers::access::AccessDriverPaths paths = drivers::access::DefaultAccessDriverPaths();
    for (int i = 2; i < argc; ++i) {
        std::string_view option = argv[i];
        if (command != "install") return Usage("remove takes no options");
        if ((option == "--driver" || option == "--setup") && i + 1 < argc) {
            (option == "--driver" ? paths.driver : paths.setup) = argv[++i];
        } else {
            return Usage(("unknown or incomplete option: " + std::string(option)).c_str());
        }
    }

    std::string error;
    if (command == "install") {
        if (!drivers::access::InstallAccessDriver(paths, error)) {
            std::fprintf(stderr, "dunmere-register-driver: %s\n", error.c_str());
            return kFailed;
        }
        std::printf("Registered \"%s\": Driver=%s, Setup=%s\n", drivers::access::kAccessDriverName,
                    paths.driver.c_str(), paths.setup.c_str());
        return 0;
    }
    if (command == "remove") {
        switch (drivers::access::RemoveAccessDriver(error)) {
            case drivers::access::RemoveOutcome::Failed:
                std::fprintf(stderr, "dunmere-register-driver: %s\n", error.c_str());
                return kFailed;
            case drivers::access::RemoveOutcome::NotOurs:
                std::printf("\"%s\" is registered with another setup library: left as it is.\n",
                            drivers::access::kAccessDriverName);
                return 0;
            case drivers::access::RemoveOutcome::CountedDown:
                std::printf("\"%s\" stays registered for other installers, as it was before.\n",
                            drivers::access::kAccessDriverName);
                return 0;
            default:
                std::printf("\"%s\" is not registered (any more).\n",
                            drivers::access::kAccessDriverName);
                return 0;
        }
    }
    return Usage(("unknown command: " + std::string(command)).c_str());
}
