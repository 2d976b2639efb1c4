#pragma once
// The standard streams a command works on, so that it can run in-process under a test.

#include <istream>
#include <ostream>

namespace dunmere::cli {

struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

}  // namespace dunmere::cli
