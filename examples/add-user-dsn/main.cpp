// Adds a user DSN for a Microsoft Access database:
//   add-user-dsn NAME DATABASE.mdb [DESCRIPTION]
// Built against the installed library, with CMake (find_package(dunmere)) or pkg-config.

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/Binding.h>

#include <filesystem>
#include <iostream>
#include <string>

// Exit code 2 means bad arguments or no database file, 1 that the installer refused the DSN, 0
// that it was added.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: add-user-dsn NAME DATABASE.mdb [DESCRIPTION]\n";
        return 2;
    }
    const std::string name = argv[1];
    std::error_code error;
    // The stored DSN outlives this process, so a relative path would lose its meaning. This
    // overload reports failure through error instead of throwing.
    const std::filesystem::path database = std::filesystem::absolute(argv[2], error);
    if (error || !std::filesystem::is_regular_file(database)) {
        std::cerr << "add-user-dsn: no such database file: " << argv[2] << "\n";
        return 2;
    }
    const std::string description = argc == 4 ? argv[3] : "Microsoft Access database";
    // The folder is passed with a closing separator: /data/shop.mdb gives "/data/", while
    // /shop.mdb already gives "/" and gets no second one.
    std::string folder = database.parent_path().string();
    if (!folder.empty() && folder.back() != std::filesystem::path::preferred_separator)
        folder += std::filesystem::path::preferred_separator;

    const bool added = AccessDSNCodeUnit::CreateDSN(AccessDSNCodeUnit::ODBC_ADD_DSN, 1, name,
                                                    description, database.string(), folder, "",
                                                    "", "", "");
    if (!added) {
        std::cerr << "add-user-dsn: the ODBC installer refused to add the DSN '" << name << "'\n";
        // The installer's messages belong to its last call, so read them before anything else
        // calls it.
        for (const auto& message : platform::Current().installer->InstallerErrors())
            std::cerr << "  " << message.message << "\n";
        return 1;
    }
    std::cout << "Added the user DSN '" << name << "' for " << database.string() << "\n";
    return 0;
}
