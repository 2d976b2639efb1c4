/*
 * Builds the description of the version 4 package on the first call and returns a reference to
 * that same constant object ever after.
 */
#include <packages/PackageDescription.h>

namespace packages {

const TPackageDescription& Dunmere4() {
    static const TPackageDescription description{
        "Dunmere4",
        4,
        "vcl40",
        {"Dunmere4", "AccessDSNCodeUnit", "SysInit", "TavixAbout", "dsncompreg",
         "AccessDSNCreateUnit"},
        true,
        "Dunmere (host version 4)",
        {12, 4},  // bright blue on dark red
    };
    return description;
}

}  // namespace packages
