#pragma once
// The other raw-data resources of a package module besides its package information: the
// description text and the build options record.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::packages {

// "DESCRIPTION": the text as UTF-16LE followed by two zero bytes. The text is ASCII.
std::string EncodeDescription(std::string_view text);

// The unit aliases the build options record carries.
inline constexpr std::string_view kUnitAliases =
    "WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE;";

// "PACKAGEOPTIONS": the fixed record of this project's build options, little-endian,
//   record version 2 bytes (1), host version 2 bytes (4 or 5),
//   compiler switches 4 bytes (bit 0: optimized, bit 1: debug information),
//   minimum stack 4 bytes, maximum stack 4 bytes, image base 4 bytes,
// then the unit alias list and the description, each an 8-bit string after its length byte.
// Raises std::length_error for a string longer than 255 bytes.
struct TBuildOptions {
    std::uint16_t HostVersion = 0;
    std::uint32_t Switches = 1;
    std::uint32_t MinStack = 16384;
    std::uint32_t MaxStack = 1048576;
    std::uint32_t ImageBase = 0x00400000;
};
std::string EncodeBuildOptions(const TBuildOptions& options, std::string_view aliases,
                               std::string_view description);

}  // namespace platform::packages
