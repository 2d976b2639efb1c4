#pragma once
// The package loader: loads a package module with the packages it requires and starts its
// units; the designer's side calls each contained unit's Register procedure.

#include <framework/packages/PackageInfo.h>
#include <framework/packages/PackageError.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::packages {

// A loaded, initialized package. Freeing it finalizes its units, frees the module and then
// the packages it required.
class TPackage {
public:
    ~TPackage();
    TPackage(const TPackage&) = delete;
    TPackage& operator=(const TPackage&) = delete;

    const std::string& FileName() const { return fileName_; }
    const TPackageInfo& Info() const { return info_; }
    void* Handle() const { return module_; }
    // An exported routine or variable of the module, or null.
    void* Export(const std::string& name) const;

private:
    friend std::unique_ptr<TPackage> LoadPackage(const std::string& fileName);
    TPackage(std::string fileName, void* module);

    std::string fileName_;
    void* module_;
    TPackageInfo info_;
    std::vector<std::unique_ptr<TPackage>> required_;
    void (*finalize_)() = nullptr;
};

// Loads the module (the operating system binds its imports; a missing library or routine
// fails the whole load; for a full path the module's own folder is searched for them first),
// reads its package information, loads the packages it requires (each looked for beside the
// module first, then on the search path), then calls its Initialize. Raises EPackageError naming
// the file for a module that cannot be loaded, lacks or has bad package information, or lacks an
// entry point; nothing stays loaded.
std::unique_ptr<TPackage> LoadPackage(const std::string& fileName);

// The designer's side: calls the Register procedure of each contained unit that has one, in
// stored order, each found by the unit's name. Gives the names of the units whose Register ran.
std::vector<std::string> RegisterPackageUnits(const TPackage& package);

}  // namespace platform::packages
