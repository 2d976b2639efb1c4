#pragma once
// The binary form of form files: signature TPF0, then the root object in the host's
// value-type encoding. The designer saves a binary form file as a resource would hold it: a
// 16-bit resource header (FF 0A 00, the form's class name in upper case and 00, the flags
// 30 10, the stream's size in 4 bytes) before the stream. Resources hold the bare stream.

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

enum class TBinaryLayout : std::uint8_t {
    Stream,        // the bare stream, as a resource holds it
    ResourceFile,  // the resource header, then the stream: the file the designer opens
};

// True when the data starts with the binary signature, bare or behind the resource header.
bool IsBinaryForm(std::string_view data);

// Either layout. Throws EFilerError naming fileName and the byte offset (in data) of the fault.
FormTree ParseBinaryForm(std::string_view data, const std::string& fileName);

// Integers in their smallest form, strings of up to 255 bytes as vaString. Throws EFilerError,
// naming the object and the property, for what the format cannot hold (a name longer than 255
// bytes).
std::string WriteBinaryForm(const FormTree& tree, TBinaryLayout layout = TBinaryLayout::Stream);

}  // namespace platform::vcl
