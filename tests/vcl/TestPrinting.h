#pragma once
// Readable failure output for the tree's small types.

#include <framework/vcl/FormTree.h>
#include <framework/vcl/TextForm.h>

#include <ostream>

namespace platform::vcl {

inline void PrintTo(const FormPlace& place, std::ostream* os) {
    *os << (place.Unit == FormPlace::TUnit::None ? std::string("nowhere") : place.Describe());
}

// A value as the text form writes it, with its kind.
inline void PrintTo(const FormValue& value, std::ostream* os) {
    FormTree tree;
    tree.Root.ClassName = "T";
    tree.Root.Properties.push_back({"P", value, {}});
    try {
        const std::string text = WriteTextForm(tree);
        const std::size_t start = text.find("P = ") + 4;
        *os << value.KindName() << " " << text.substr(start, text.size() - start - 5);
    } catch (const std::exception&) {
        *os << value.KindName() << " (not writable as text)";
    }
}

}  // namespace platform::vcl
