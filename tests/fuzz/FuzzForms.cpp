// Any bytes as a form file, in the text or the binary reader (chosen at build time): the
// reader and the loading of its tree into components, strict and lenient, must end in a
// tree, components or an EFilerError, never a crash, hang or leak. A tree that reads also
// writes back: the binary writer's bytes read as the same tree, and text the text writer
// takes reads as a tree it writes the same text for (so the name rules of reader and writer,
// and the UTF-8 mark they decide on, agree).

#include <component/AccessDSNCreateUnit.h>
#include <framework/vcl/BinaryForm.h>
#include <framework/vcl/FilerError.h>
#include <framework/vcl/FormStreaming.h>
#include <framework/vcl/TextForm.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace {

using platform::vcl::EFilerError;
using platform::vcl::FormTree;

// A broken round trip is a finding: libFuzzer keeps the input.
void Require(bool holds) {
    if (!holds) __builtin_trap();
}

std::optional<std::string> TextOf(const FormTree& tree) {
    try {
        return platform::vcl::WriteTextForm(tree);
    } catch (const EFilerError&) {
        return std::nullopt;  // a value text cannot hold, e.g. a NaN
    }
}

void CheckRoundTrips(const FormTree& tree) {
    std::optional<std::string> binary;
    try {
        binary = platform::vcl::WriteBinaryForm(tree);
    } catch (const EFilerError&) {
    }
    // What a writer wrote must read: an error there is a finding too.
    try {
        if (binary) {
            Require(platform::vcl::ParseBinaryForm(*binary, "again.dfm").Root == tree.Root);
        }
        if (const std::optional<std::string> text = TextOf(tree)) {
            const FormTree again = platform::vcl::ParseTextForm(*text, "again.dfm");
            Require(TextOf(again) == text);
        }
    } catch (const EFilerError&) {
        Require(false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AccessDSNCreateUnit::RegisterClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
#ifdef DUNMERE_FUZZ_BINARY
        platform::vcl::FormTree tree = platform::vcl::ParseBinaryForm(bytes, "fuzz.dfm");
#else
        platform::vcl::FormTree tree = platform::vcl::ParseTextForm(bytes, "fuzz.dfm");
#endif
        CheckRoundTrips(tree);
        for (bool lenient : {false, true}) {
            try {
                platform::vcl::LoadOptions options;
                options.Lenient = lenient;
                auto components = platform::vcl::LoadComponents(tree, options);
            } catch (const platform::vcl::EFilerError&) {
            }
        }
    } catch (const platform::vcl::EFilerError&) {
    }
    return 0;
}
