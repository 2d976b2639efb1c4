#pragma once
// What one package module declares: its name, the host runtime it is built for, the units it
// contains in stored order, and the texts and image that tell the two modules apart. One
// description per host version (Dunmere4.cpp, Dunmere5.cpp); the package unit and the
// resource generator read the same one.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace packages {

struct TPackageDescription {
    std::string_view Name;                   // the module's file name without ".dll"
    std::uint16_t HostVersion;               // 4 or 5
    std::string_view Runtime;                // the one required package
    std::vector<std::string_view> Contains;  // stored order; the package unit has flags 3
    bool WithDsncompreg;                     // the extra registration unit
    std::string_view FileDescription;        // the version block's FileDescription
    // The icon's two colours as indices into the standard 16-colour palette: body and rim.
    std::array<std::uint8_t, 2> IconColours;
};

inline constexpr std::string_view kDescription = "TAVIX Dunmere";

const TPackageDescription& Dunmere4();
const TPackageDescription& Dunmere5();

}  // namespace packages
