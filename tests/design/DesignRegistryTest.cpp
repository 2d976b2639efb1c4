// Which editor the designer's registry finds for a property when several registrations match.

#include "DesignTestSupport.h"

#include <framework/designer/StringProperty.h>

namespace design_tests {
namespace {

using namespace platform::designer;
using AccessDSNCreateUnit::TAccessDSNCreator;

// Checks which property editor a registry picks when several registrations could serve one
// property. Each case fills a fresh registry from its list, in order, and asks for the editor of
// DatabaseFile on the creator class or on a descendant that adds nothing but its own class.
// Nearness of the class decides first, then a named property over the whole type, then the later
// registration. A last test covers selections for which no editor is made at all.
class TDerivedCreator : public TAccessDSNCreator {
public:
    using TAccessDSNCreator::TAccessDSNCreator;
};

// The ancestor is registered first, since the descendant's registration names it as its parent.
const platform::vcl::TComponentClass& DerivedClass() {
    CreatorClass();
    return platform::vcl::RegisterClass<TDerivedCreator, TAccessDSNCreator>("TDerivedCreator");
}

// The two editors add nothing to their base; they exist as separate types so that a case can tell
// which registration won.
class TEditorA : public TStringProperty {
    using TStringProperty::TStringProperty;
};
class TEditorB : public TStringProperty {
    using TStringProperty::TStringProperty;
};

enum class On { EveryClass, Creator, Derived };

const platform::vcl::TComponentClass* ClassOf(On on) {
    switch (on) {
        case On::EveryClass:
            // A null class is how a registration says that it holds for every class.
            return nullptr;
        case On::Creator:
            return &CreatorClass();
        case On::Derived:
            return &DerivedClass();
    }
    // Reached only by a value outside the enumeration; it gives every path a return.
    return nullptr;
}

struct Registration {
    On on;
    const char* property;  // "" for every property of the type
    char editor;           // 'A' or 'B'
    // Registers for the type of the About property instead of the string type, which DatabaseFile
    // must not match.
    bool aboutType = false;
};

// The registrations are made in the order listed, which matters wherever the later one should win.
struct Case {
    const char* what;
    std::vector<Registration> registrations;
    On query;
    char expected;  // 0: none
};

// Used both to register and to check, and the check compares addresses, so a repeated call has to
// return the same object.
const TPropertyEditorClass& Editor(char which) {
    return which == 'A' ? PropertyEditorClass<TEditorA>("TEditorA")
                        : PropertyEditorClass<TEditorB>("TEditorB");
}

TEST(DesignRegistry, FindsTheClosestNamedLatestRegistration) {
    // In the third row, for example, A is registered for the creator without a property name and B
    // for every class by name. A still wins, because the class is weighed before the name.
    const Case cases[] = {
        {"the class itself beats a later ancestor",
         {{On::Derived, "DatabaseFile", 'A'}, {On::Creator, "DatabaseFile", 'B'}},
         On::Derived,
         'A'},
        {"the class itself beats an earlier ancestor",
         {{On::Creator, "DatabaseFile", 'B'}, {On::Derived, "DatabaseFile", 'A'}},
         On::Derived,
         'A'},
        {"the class itself beats every class, though unnamed",
         {{On::Creator, "", 'A'}, {On::EveryClass, "DatabaseFile", 'B'}},
         On::Creator,
         'A'},
        {"a named registration beats a later one for the whole type",
         {{On::Creator, "DatabaseFile", 'A'}, {On::Creator, "", 'B'}},
         On::Creator,
         'A'},
        {"among equals the later wins",
         {{On::Creator, "DatabaseFile", 'A'}, {On::Creator, "DatabaseFile", 'B'}},
         On::Creator,
         'B'},
        {"among equals for the whole type the later wins",
         {{On::EveryClass, "", 'B'}, {On::EveryClass, "", 'A'}},
         On::Creator,
         'A'},
        {"an ancestor's registration serves a descendant",
         {{On::Creator, "DatabaseFile", 'A'}},
         On::Derived,
         'A'},
        {"a descendant's registration does not serve its ancestor",
         {{On::Derived, "DatabaseFile", 'A'}},
         On::Creator,
         0},
        {"another property's name does not match",
         {{On::Creator, "WorkGroupFile", 'A'}},
         On::Creator,
         0},
        {"names match without case", {{On::Creator, "databasefile", 'A'}}, On::Creator, 'A'},
        {"another type does not match", {{On::Creator, "DatabaseFile", 'A', true}}, On::Creator, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDesignRegistry registry;
        for (const Registration& r : c.registrations) {
            registry.RegisterPropertyEditor(
                r.aboutType ? ClassTypeInfo("TAboutProperty") : StringTypeInfo(), ClassOf(r.on),
                r.property, Editor(r.editor));
        }
        const platform::vcl::TComponentClass& cls = *ClassOf(c.query);
        // The property is looked up on the queried class, so the descendant has to inherit
        // DatabaseFile for the dereference to be valid.
        const TPropertyEditorClass* found =
            registry.FindEditorClass(cls, *cls.FindProperty("DatabaseFile"));
        if (c.expected == 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            EXPECT_EQ(found, &Editor(c.expected));
        }
    }
}

TEST(DesignRegistry, MakesNoEditorForASelectionOfMixedClassesOrWithoutTheProperty) {
    TDesignRegistry registry;
    // Without a property name this serves each string property of the creator, so the nulls below
    // come from the selection or the property and not from a missing registration.
    registry.RegisterPropertyEditor(StringTypeInfo(), &CreatorClass(), "", Editor('A'));
    TAccessDSNCreator creator(nullptr);
    TDerivedCreator derived(nullptr);
    EXPECT_NE(registry.CreateEditor({&creator}, "DatabaseFile"), nullptr);
    // Several components are fine as long as they share one class; here the same one is simply
    // given twice.
    EXPECT_NE(registry.CreateEditor({&creator, &creator}, "DatabaseFile"), nullptr);
    EXPECT_EQ(registry.CreateEditor({&creator, &derived}, "DatabaseFile"), nullptr);
    EXPECT_EQ(registry.CreateEditor({&creator}, "NoSuchProperty"), nullptr);
    // An empty selection has no class to look up and gives null instead of failing.
    EXPECT_EQ(registry.CreateEditor({}, "DatabaseFile"), nullptr);
}

}  // namespace
}  // namespace design_tests
