// Executes the TAccessDSNCreator components of a form file, as an application does that
// keeps its DSN setup in a form:
//   form-setup SETUP.dfm [NAME DATABASE.mdb]
// With NAME and DATABASE, a component made in code adds that user DSN first.

#include <component/AccessDSNCreateUnit.h>
#include <framework/vcl/FormFiles.h>

#include <iostream>
#include <memory>
#include <vector>

using AccessDSNCreateUnit::TAccessDSNCreator;

namespace {

// Depth first, each component before those it owns: the file's order.
void Collect(platform::vcl::TComponent& component, std::vector<TAccessDSNCreator*>& creators) {
    if (auto* creator = dynamic_cast<TAccessDSNCreator*>(&component)) creators.push_back(creator);
    for (int i = 0; i < component.ComponentCount(); ++i)
        Collect(*component.Components(i), creators);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: form-setup SETUP.dfm [NAME DATABASE.mdb]\n";
        return 2;
    }
    if (argc == 4) {
        TAccessDSNCreator creator(nullptr);
        creator.SetDSNNameOrAlias(argv[2]);
        creator.SetDatabaseFile(argv[3]);  // WorkingDir follows from it
        creator.SetDSNUserDescription("Added by form-setup");
        if (!creator.Execute()) {
            std::cerr << "form-setup: could not add the DSN '" << argv[2] << "'\n";
            return 1;
        }
        std::cout << "added '" << creator.GetDSNNameOrAlias() << "'\n";
    }

    AccessDSNCreateUnit::RegisterClasses();
    std::vector<std::unique_ptr<platform::vcl::TComponent>> roots;
    try {
        // Other controls of a designer's form are passed over; the components inside load.
        roots = platform::vcl::LoadFormFile(argv[1], {.Lenient = true});
    } catch (const platform::vcl::EFilerError& error) {
        std::cerr << "form-setup: " << error.what() << "\n";
        return 2;
    }
    std::vector<TAccessDSNCreator*> creators;
    for (const auto& root : roots) Collect(*root, creators);
    for (TAccessDSNCreator* creator : creators) {
        if (!creator->Execute()) {
            std::cerr << "form-setup: " << creator->GetName() << " failed for the DSN '"
                      << creator->GetDSNNameOrAlias() << "'\n";
            return 1;
        }
        std::cout << creator->GetName() << ": done for '" << creator->GetDSNNameOrAlias() << "'\n";
    }
    return 0;
}
