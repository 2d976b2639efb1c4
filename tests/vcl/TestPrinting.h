#pragma once
// Readable failure output for the tree's small types.

#include <platform/vcl/FormTree.h>

#include <ostream>

namespace platform::vcl {

inline void PrintTo(const FormPlace& place, std::ostream* os) {
    *os << (place.Unit == FormPlace::TUnit::None ? std::string("nowhere") : place.Describe());
}

}  // namespace platform::vcl
