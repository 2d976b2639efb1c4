// What Register hands the designer, and what a designer then finds.

#include "DesignTestSupport.h"

#include <design/dsncompreg.h>

namespace design_tests {
namespace {

using namespace AccessDSNCreateUnit;
using platform::designer::ClassTypeInfo;
using platform::designer::StringTypeInfo;
using platform::designer::testing::RegistrationCall;
using Kind = RegistrationCall::Kind;

// One expected designer call, with the fields of both kinds folded together: type and editor
// matter for a property editor, and nameOrPage holds either the property name or the palette page.
struct ExpectedCall {
    Kind kind;
    platform::designer::PTypeInfo type;
    std::string nameOrPage;
    const char* editor;  // null for RegisterComponents
};

// The order of the rows is part of the expectation, because ExpectCalls compares position by
// position.
std::vector<ExpectedCall> OneRegistration() {
    return {
        {Kind::RegisterPropertyEditor, ClassTypeInfo("TAboutProperty"), "About", "TAboutProperty"},
        {Kind::RegisterPropertyEditor, StringTypeInfo(), "DatabaseFile", "TDBPathProperty"},
        {Kind::RegisterPropertyEditor, StringTypeInfo(), "WorkGroupFile", "TWGFilePathProperty"},
        {Kind::RegisterComponents, nullptr, "TAVIX", nullptr},
    };
}

// Returns void because the ASSERT macros leave the function with a plain return. Such a failure
// ends this helper, not the test that called it.
void ExpectCalls(const std::vector<RegistrationCall>& calls,
                 const std::vector<ExpectedCall>& expected) {
    // Must come first: the loop indexes both lists with the same i.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        const RegistrationCall& call = calls[i];
        const ExpectedCall& want = expected[i];
        // The kind decides which fields are compared below, so a mismatch ends the comparison.
        ASSERT_EQ(call.kind, want.kind);
        if (want.kind == Kind::RegisterComponents) {
            EXPECT_EQ(call.page, want.nameOrPage);
            EXPECT_EQ(call.classes,
                      std::vector<const platform::vcl::TComponentClass*>{&CreatorClass()});
        } else {
            EXPECT_EQ(call.propertyType, want.type);
            EXPECT_EQ(call.componentClass, &CreatorClass());
            EXPECT_EQ(call.propertyName, want.nameOrPage);
            ASSERT_NE(call.editorClass, nullptr);
            EXPECT_EQ(call.editorClass->ClassName(), want.editor);
        }
    }
}

TEST_F(DesignTest, RegisterMakesTheFourCallsInOrder) {
    Register();
    ExpectCalls(designer.calls, OneRegistration());
}

TEST_F(DesignTest, TheVersionFourModuleRegistersEverythingTwiceWithTheSameArguments) {
    Register();
    // Called on top of the unit's own Register, giving four calls and then the same four again,
    // eight in total.
    dsncompreg::Register();
    std::vector<ExpectedCall> twice = OneRegistration();
    // A separate copy, since a vector may not be given a range of its own elements to insert.
    const std::vector<ExpectedCall> once = OneRegistration();
    twice.insert(twice.end(), once.begin(), once.end());
    ExpectCalls(designer.calls, twice);
    // Kept as made: the page lists the class once per registration.
    EXPECT_EQ(designer.registry.ComponentsOnPage("TAVIX").size(), 2u);
    // Two registrations list the class twice but still make a single page.
    EXPECT_EQ(designer.registry.Pages(), std::vector<std::string>{"TAVIX"});
}

TEST_F(DesignTest, TheAboutPropertysTypeIsTheEditorClassItself) {
    Register();
    // The About registration is the first call, as OneRegistration lays down.
    const platform::designer::PTypeInfo type = designer.calls[0].propertyType;
    EXPECT_EQ(type->Kind, platform::vcl::TTypeKind::tkClass);
    EXPECT_EQ(type->Name, designer.calls[0].editorClass->ClassName());
    // Compares pointers, so an equal but separate type description would not do.
    EXPECT_EQ(type, TAboutProperty::ClassInfo());
    // The component's About property is declared with that type.
    const platform::vcl::TPropInfo* about = CreatorClass().FindProperty("About");
    ASSERT_NE(about, nullptr);
    // Without this match the registered editor would not fit the property it is meant for.
    EXPECT_TRUE(platform::designer::IsPropertyOfType(*about, type));
}

TEST_F(DesignTest, AfterRegisterTheDesignerFindsTheEditorOfEachProperty) {
    Register();
    const struct {
        const char* property;
        const char* editor;
    } cases[] = {
        {"About", "TAboutProperty"},
        {"DatabaseFile", "TDBPathProperty"},
        {"WorkGroupFile", "TWGFilePathProperty"},
        {"DSNNameOrAlias", nullptr},
        {"WorkingDir", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        // The FindProperty result is dereferenced at once, so each name in the table must be a
        // published property of the component.
        const platform::designer::TPropertyEditorClass* found = designer.registry.FindEditorClass(
            CreatorClass(), *CreatorClass().FindProperty(c.property));
        // A null editor in the table means that Register names none for the property, and the
        // lookup must say so too.
        if (c.editor == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->ClassName(), c.editor);
        }
    }
    // Registered as "TAVIX" and asked for as "tavix": page names are found regardless of case. One
    // Register gives one entry, unlike the double registration above.
    EXPECT_EQ(designer.registry.ComponentsOnPage("tavix"),
              std::vector<const platform::vcl::TComponentClass*>{&CreatorClass()});
}

}  // namespace
}  // namespace design_tests
