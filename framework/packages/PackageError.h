#pragma once
// The one error of the package layer: a module that cannot be loaded, or whose package
// information or entry points are not as a package's must be. It names the module.

#include <stdexcept>
#include <string>

namespace platform::packages {

class EPackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform::packages
