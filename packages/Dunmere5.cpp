/*
 * Describes the version 5 package, without dsncompreg, in a function-local static that is built on
 * first use and then shared.
 */
#include <packages/PackageDescription.h>

namespace packages {

const TPackageDescription& Dunmere5() {
    static const TPackageDescription description{
        "Dunmere5",
        5,
        "vcl50",
        {"Dunmere5", "AccessDSNCreateUnit", "SysInit", "AccessDSNCodeUnit", "TavixAbout"},
        false,
        "Dunmere",
        {10, 2},  // bright green on dark green
    };
    return description;
}

}  // namespace packages
