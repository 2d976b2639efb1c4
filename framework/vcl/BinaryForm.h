#pragma once
// The binary form of form files: signature TPF0, then the root object in the host's
// value-type encoding. The designer saves a binary form file as a resource would hold it: a
// 16-bit resource header (FF 0A 00, the form's class name in upper case and 00, the flags
// 30 10, the stream's size in 4 bytes) before the stream. Resources hold the bare stream.

#include <framework/vcl/FormTree.h>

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

// True when the data starts with the binary signature, bare or behind the resource header,
// or with a resource header that a line-end conversion damaged (HasLineEndDamage).
bool IsBinaryForm(std::string_view data);

// True when the data starts with the resource header as a conversion of line ends from LF to
// CR LF leaves it (FF 0D 0A 00): a binary form that was taken for text, which no reader can
// repair, since the stream's own 0D 0A bytes cannot be told from the added ones.
bool HasLineEndDamage(std::string_view data);
// What the readers say of such a file.
std::string LineEndDamageMessage();

// Either layout. Class, object and property names are read by the Unicode rule of
// FormIdentifiers.h, as UTF-8. Behind a resource header, the stream is as long as the header
// says, and what follows it is passed over; a bare stream ends with its root object. Throws
// EFilerError naming fileName and the byte offset (in data) of the fault.
FormTree ParseBinaryForm(std::string_view data, const std::string& fileName);

// Integers in their smallest form, strings of up to 255 bytes as vaString. Throws EFilerError,
// naming the object and the property, for what the format cannot hold (a name longer than 255
// bytes, or one that is no name by the Unicode rule).
std::string WriteBinaryForm(const FormTree& tree, TBinaryLayout layout = TBinaryLayout::Stream);

}  // namespace platform::vcl
