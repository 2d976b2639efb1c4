// Any bytes as a form file, in the text or the binary reader (chosen at build time): the
// reader and the loading of its tree into components, strict and lenient, must end in a
// tree, components or an EFilerError, never a crash, hang or leak.

#include <component/AccessDSNCreateUnit.h>
#include <platform/vcl/BinaryForm.h>
#include <platform/vcl/FilerError.h>
#include <platform/vcl/FormStreaming.h>
#include <platform/vcl/TextForm.h>

#include <cstdint>
#include <exception>
#include <string_view>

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
