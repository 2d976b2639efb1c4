#pragma once
// The binary form of form files: signature TPF0, then the root object in the host's
// value-type encoding.

#include <platform/vcl/FormTree.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::vcl {

// The host's value-type tags.
enum class TValueType : std::uint8_t {
    vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6, vaIdent = 7,
    vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11, vaLString = 12, vaNil = 13, vaCollection = 14,
    vaSingle = 15, vaCurrency = 16, vaDate = 17, vaWString = 18, vaInt64 = 19, vaUTF8String = 20,
};

// Filer flags of an object header, written as one byte 0xF0 | flags when any is set.
enum TFilerFlag : std::uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

// True when the data starts with the binary signature.
bool IsBinaryForm(std::string_view data);

// Throws EFilerError naming fileName and the byte offset of the fault.
FormTree ParseBinaryForm(std::string_view data, const std::string& fileName);

// Integers in their smallest form, strings of up to 255 bytes as vaString. Throws EFilerError
// for what the format cannot hold (a name longer than 255 bytes).
std::string WriteBinaryForm(const FormTree& tree);

}  // namespace platform::vcl
