#pragma once
// The package information a module carries as its "PACKAGEINFO" resource: what it is, the
// packages it needs loaded before it, and the units it contains.
//
// Layout, little-endian, with nothing between the parts:
//   flags                      4 bytes
//   count of required packages 4 bytes, then per package: hash byte, name, NUL
//   count of contained units   4 bytes, then per unit: flags byte, hash byte, name, NUL
// Nothing follows the last unit.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::packages {

// Flags word: module kind 1, a package (the two bits 30 and 31), made by producer 3 (bits 26,
// 27), never rebuilt by the host on its own (bit 0); design-only (bit 1) and run-only (bit 2)
// clear.
inline constexpr std::uint32_t kPackageFlags = 0x4C000001;
inline constexpr std::uint32_t kPackageKind = 1;
constexpr std::uint32_t ModuleKind(std::uint32_t flags) { return flags >> 30; }
inline constexpr std::uint32_t kDesignOnly = 0x2;
inline constexpr std::uint32_t kRunOnly = 0x4;

// Unit flags byte of the package unit (main unit and package unit); every other unit has 0.
inline constexpr std::uint8_t kPackageUnitFlags = 3;

// The longest package or unit name the reader takes; longer ones mean a damaged resource.
inline constexpr std::size_t kMaxNameLength = 255;

// The one-byte hash stored beside each name: starting from 0, for every byte of the name in
// ASCII upper case, rotate the hash left by one bit and XOR the byte in. Names compare
// without case, so their hashes do too.
std::uint8_t NameHash(std::string_view name);

struct TRequiredPackage {
    std::string Name;
    friend bool operator==(const TRequiredPackage&, const TRequiredPackage&) = default;
};

struct TContainedUnit {
    std::uint8_t Flags = 0;
    std::string Name;
    friend bool operator==(const TContainedUnit&, const TContainedUnit&) = default;
};

struct TPackageInfo {
    std::uint32_t Flags = kPackageFlags;
    std::vector<TRequiredPackage> Requires;
    std::vector<TContainedUnit> Contains;
    friend bool operator==(const TPackageInfo&, const TPackageInfo&) = default;
};

// The resource's bytes; each name's hash is computed here.
std::string EncodePackageInfo(const TPackageInfo& info);

// Reads the resource's bytes. Raises EPackageError, naming `source` and the byte offset, for
// bytes that end early, a name without its NUL or empty or too long, a stored hash that is not
// the name's, or bytes after the last unit.
TPackageInfo DecodePackageInfo(std::string_view bytes, const std::string& source);

}  // namespace platform::packages
