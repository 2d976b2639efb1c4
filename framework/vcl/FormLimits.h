#pragma once
// The bounds of what the form readers accept. A form file is small (a designer's form is a few
// kilobytes, a component's a few hundred bytes); past these bounds a file is corrupt or hostile,
// and the readers stop with a clear error instead of running out of stack or memory.

#include <framework/vcl/FilerError.h>

#include <cstddef>
#include <string>

namespace platform::vcl {

// Objects and values nested in one another, counted together: far beyond any real form, far
// below what the recursive readers' stack holds.
inline constexpr int kMaxFormNesting = 512;

// The longest string or binary value, in bytes (a wide string's in UTF-16 units times two):
// room for a designer's pictures, and a bound that an in-memory stream cannot talk past.
inline constexpr std::size_t kMaxFormValueLength = 8u * 1024u * 1024u;

// The largest form file read from disk. Reading stops here, so a device or a huge file costs
// no more than this.
inline constexpr std::size_t kMaxFormFileSize = 16u * 1024u * 1024u;

// One nesting level, held for as long as an object or value is being read. Throws EFilerError
// ("nested too deeply", at place) when the level passes kMaxFormNesting.
class NestingGuard {
public:
    NestingGuard(int& depth, const std::string& fileName, FormPlace place) : depth_(depth) {
        if (++depth_ > kMaxFormNesting) {
            --depth_;
            throw EFilerError(fileName, place,
                              "objects or values nested too deeply (more than " +
                                  std::to_string(kMaxFormNesting) + " levels)");
        }
    }
    ~NestingGuard() { --depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& depth_;
};

}  // namespace platform::vcl
