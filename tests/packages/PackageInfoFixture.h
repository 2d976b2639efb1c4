#pragma once
// The package information of the two modules as its resource must hold it, written out by hand: the
// flags, one required package (vcl50), then the five units in stored order, the package unit
// with flags 3. Each name follows its hash byte, worked out by hand from the rule beside
// NameHash (for "AB": rotate 0x41 to 0x82, XOR 0x42, giving 0xC0).

#include <string>

namespace packagetest {

inline std::string Dunmere5PackageInfo() {
    using namespace std::string_literals;
    // clang-format off
    return "\x01\x00\x00\x4C"s                   // flags 0x4C000001
           "\x01\x00\x00\x00"s                   // one required package
           "\x14vcl50\0"s                        //
           "\x05\x00\x00\x00"s                   // five units
           "\x03\xB6" "Dunmere5\0"s              //
           "\x00\x96" "AccessDSNCreateUnit\0"s   //
           "\x00\x7F" "SysInit\0"s               //
           "\x00\x35" "AccessDSNCodeUnit\0"s     //
           "\x00\x5E" "TavixAbout\0"s;
    // clang-format on
}

// Dunmere4's, the same way: vcl40 and six units.
inline std::string Dunmere4PackageInfo() {
    using namespace std::string_literals;
    // clang-format off
    return "\x01\x00\x00\x4C"s                   // flags 0x4C000001
           "\x01\x00\x00\x00"s                   // one required package
           "\x16vcl40\0"s                        //
           "\x06\x00\x00\x00"s                   // six units
           "\x03\xB7" "Dunmere4\0"s              //
           "\x00\x35" "AccessDSNCodeUnit\0"s     //
           "\x00\x7F" "SysInit\0"s               //
           "\x00\x5E" "TavixAbout\0"s            //
           "\x00\x17" "dsncompreg\0"s            //
           "\x00\x96" "AccessDSNCreateUnit\0"s;
    // clang-format on
}

}  // namespace packagetest
