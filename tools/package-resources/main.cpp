// Writes the raw resources of a package module, or of a host runtime, into a folder:
//   dunmere-package-resources NAME FOLDER
// For Dunmere4 and Dunmere5: PACKAGEINFO.bin, DESCRIPTION.bin, PACKAGEOPTIONS.bin and
// MAINICON.ico; for vcl40 and vcl50: PACKAGEINFO.bin.

#include "IconImage.h"

#include <packages/PackageDescription.h>
#include <framework/packages/PackageInfo.h>
#include <framework/packages/PackageResources.h>
#include <framework/packages/RuntimeUnitNames.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace platform::packages;

// Replaces an existing file. Binary mode matters on Windows, where text mode would put a 0x0D
// before each 0x0A byte and corrupt the resource. The folder must exist, since ofstream creates
// none.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last bytes, which can fail on a full disk; the destructor would hide
    // that. A failed open or write also leaves the stream in a failed state, so the one test below
    // covers all three.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path);
}

// Writes four files in turn. A failure throws out of here and leaves the files already written in
// place.
void WriteModule(const packages::TPackageDescription& package, const std::string& folder) {
    TPackageInfo info;
    info.Requires.push_back({std::string(package.Runtime)});
    // The unit that bears the package's own name gets kPackageUnitFlags, every other one 0.
    for (std::string_view unit : package.Contains)
        info.Contains.push_back(
            {unit == package.Name ? kPackageUnitFlags : std::uint8_t(0), std::string(unit)});
    Write(folder + "/PACKAGEINFO.bin", EncodePackageInfo(info));
    Write(folder + "/DESCRIPTION.bin", EncodeDescription(packages::kDescription));
    TBuildOptions options;
    options.HostVersion = package.HostVersion;
    // The description passed here is the same constant that went into DESCRIPTION.bin, so the two
    // resources agree.
    Write(folder + "/PACKAGEOPTIONS.bin",
          EncodeBuildOptions(options, kUnitAliases, packages::kDescription));
    // The first colour fills the disc and the second its rim; IconImage uses the low four bits of
    // each as a palette index.
    Write(folder + "/MAINICON.ico", packageresources::IconFile(packageresources::IconImage(
                                        package.IconColours[0], package.IconColours[1])));
}

// The runtime lists itself first, with the package flags, and then its units with flags 0.
// Requires stays empty.
void WriteRuntime(const std::string& name, const std::string& folder) {
    TPackageInfo info;
    info.Contains.push_back({kPackageUnitFlags, name});
    for (std::string_view unit : RuntimeUnitNames())
        info.Contains.push_back({0, std::string(unit)});
    Write(folder + "/PACKAGEINFO.bin", EncodePackageInfo(info));
}

}  // namespace

// Exit codes: 0 when all files are written, 1 when an exception stopped the work, 2 for wrong
// arguments.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: dunmere-package-resources Dunmere4|Dunmere5|vcl40|vcl50 FOLDER\n";
        return 2;
    }
    const std::string name = argv[1], folder = argv[2];
    try {
        if (name == "Dunmere4")
            WriteModule(packages::Dunmere4(), folder);
        else if (name == "Dunmere5")
            WriteModule(packages::Dunmere5(), folder);
        else if (name == "vcl40" || name == "vcl50")
            WriteRuntime(name, folder);
        else {
            // An unknown name ends here before any file is touched.
            std::cerr << "dunmere-package-resources: no package named " << name << "\n";
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << "dunmere-package-resources: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
