#include "TestComponent.h"

#include <framework/vcl/TypInfo.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vcltest {
namespace {

using namespace platform::vcl;

class TypInfoTest : public ::testing::Test {
protected:
    // Runs before each test. Repeating the registration is harmless because a type already
    // registered under its name keeps its first entry.
    void SetUp() override { RegisterTestClasses(); }

    // Needs TGaugeComponent registered, since the result of FindClass is used without a check. An
    // unknown property throws with its name, so a misspelt name in a test fails there instead of
    // through a null reference.
    static const TPropInfo& Prop(const char* name) {
        const TPropInfo* info = FindClass("TGaugeComponent")->FindProperty(name);
        if (info == nullptr) throw std::logic_error(name);
        return *info;
    }
};

TEST_F(TypInfoTest, TableListsTheBasePropertiesFirstThenTheClassesInDeclarationOrder) {
    const TComponentClass* cls = FindClass("TGaugeGroup");
    ASSERT_NE(cls, nullptr);
    std::vector<std::string> names;
    for (const TPropInfo& p : cls->Properties()) names.push_back(p.Name);
    // The first eleven names are the table of TGaugeComponent, inherited whole; TGaugeGroup adds
    // Title at the end.
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Reference", "Gauge", "Caption",
                                               "BlockSize", "Count", "Offset", "Enabled", "Visible",
                                               "Secret", "Title"}));
    ASSERT_NE(cls->ClassParent(), nullptr);
    EXPECT_EQ(cls->ClassParent()->ClassName(), "TGaugeComponent");
    // Goes through TGaugeComponent, the direct parent, so the answer covers indirect ancestors.
    // The next line asks the reverse, which must be false.
    EXPECT_TRUE(cls->InheritsFrom(TComponentMetaClass()));
    EXPECT_FALSE(TComponentMetaClass().InheritsFrom(*cls));
}

TEST_F(TypInfoTest, DeclarationsCarryKindTypeDefaultAndStored) {
    struct Case {
        const char* name;
        TTypeKind kind;
        const char* typeName;
        // An absent default is distinct from a default of zero or false: Tag declares 0, while
        // Offset declares none.
        std::optional<TPropValue> defaultValue;
        bool stored;
    };
    const Case cases[] = {
        {"Name", TTypeKind::tkString, "TComponentName", std::nullopt, false},
        {"Tag", TTypeKind::tkInteger, "Longint", TPropValue(0), true},
        {"Reference", TTypeKind::tkClass, "TReference", std::nullopt, true},
        {"Gauge", TTypeKind::tkEnumeration, "TGauge", TPropValue(1), true},
        {"Caption", TTypeKind::tkString, "string", std::nullopt, true},
        {"BlockSize", TTypeKind::tkInteger, "Integer", TPropValue(64), true},
        {"Offset", TTypeKind::tkInteger, "Integer", std::nullopt, true},
        {"Enabled", TTypeKind::tkBoolean, "Boolean", TPropValue(true), true},
        {"Visible", TTypeKind::tkBoolean, "Boolean", std::nullopt, true},
        {"Secret", TTypeKind::tkString, "string", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPropInfo& p = Prop(c.name);
        EXPECT_EQ(p.Kind, c.kind);
        EXPECT_EQ(p.TypeName, c.typeName);
        // An enumeration's default is held as its ordinal, so Gauge compares with 1.
        EXPECT_EQ(p.DefaultValue, c.defaultValue);
        EXPECT_EQ(p.IsStored, c.stored);
    }
}

TEST_F(TypInfoTest, AccessorsReadAndWriteThroughTheDeclaredMembers) {
    TGaugeComponent g(nullptr);
    Prop("BlockSize").Set(g, TPropValue(std::int32_t{100}));  // the setter's rule runs
    // The setter refuses 100 and leaves the earlier value, 64, in place; the counter shows that it
    // was called and that the write did not go straight to the field.
    EXPECT_EQ(g.GetBlockSize(), 64);
    EXPECT_EQ(g.rejectedBlockSizes, 1);
    // Enumerations travel as ordinals: 2 becomes gkLarge, and the count of 1 shows one call of the
    // setter.
    Prop("Gauge").Set(g, TPropValue(std::int32_t{2}));
    EXPECT_EQ(g.GetGauge(), TGauge::gkLarge);
    EXPECT_EQ(g.gaugeSets, 1);
    Prop("Count").Set(g, TPropValue(std::int32_t{-5}));
    EXPECT_EQ(g.Count, -5);
    Prop("Visible").Set(g, TPropValue(true));
    EXPECT_TRUE(g.Visible);
    // The explicit length 3 carries the embedded NUL. Built from the literal alone, the string
    // would end after "a".
    Prop("Caption").Set(g, TPropValue(std::string("a\0b", 3)));
    EXPECT_EQ(g.GetCaption(), std::string("a\0b", 3));
    TReference ref;
    Prop("Reference").Set(g, TPropValue(TObjectRef{&ref}));
    EXPECT_EQ(g.Reference, &ref);
    Prop("Name").Set(g, TPropValue(std::string("Gauge1")));

    // Reading gives back the same form that Set took: an ordinal for Gauge and a wrapped pointer
    // for Reference.
    EXPECT_EQ(Prop("Name").Get(g), TPropValue(std::string("Gauge1")));
    EXPECT_EQ(Prop("Count").Get(g), TPropValue(std::int32_t{-5}));
    EXPECT_EQ(Prop("Gauge").Get(g), TPropValue(std::int32_t{2}));
    EXPECT_EQ(Prop("Reference").Get(g), TPropValue(TObjectRef{&ref}));
    EXPECT_EQ(Prop("Enabled").Get(g), TPropValue(true));
}

TEST_F(TypInfoTest, EnumeratorsMatchCaseInsensitively) {
    const TPropInfo& gauge = Prop("Gauge");
    EXPECT_EQ(gauge.EnumOrdinal("GKLARGE"), 2);
    // An unknown name gives no ordinal instead of throwing.
    EXPECT_EQ(gauge.EnumOrdinal("gkHuge"), std::nullopt);
    // The ordinals run from 0 to 2, so 3 and -1 lie just outside at either end and give null. A
    // caller must check the pointer before reading the name.
    EXPECT_EQ(gauge.EnumName(3), nullptr);
    EXPECT_EQ(gauge.EnumName(-1), nullptr);
    ASSERT_NE(gauge.EnumName(0), nullptr);
    EXPECT_EQ(*gauge.EnumName(0), "gkSmall");
}

TEST_F(TypInfoTest, ADefaultThatDoesNotFitItsPropertyIsRefused) {
    using T = TGaugeComponent;
    // The builder throws while the property is being declared, so a bad default never reaches a
    // registered table.
    EXPECT_THROW(PublishedProperties<T>().Integer("Count", &T::Count, Default("seven")),
                 std::invalid_argument);
    EXPECT_THROW(PublishedProperties<T>().Enum("Gauge", &T::GetGauge, &T::SetGauge, {"a", "b"},
                                               Default("c")),
                 std::invalid_argument);
    // Two names give the ordinals 0 and 1, so 2 is the first that does not fit.
    EXPECT_THROW(
        PublishedProperties<T>().Enum("Gauge", &T::GetGauge, &T::SetGauge, {"a", "b"}, Default(2)),
        std::invalid_argument);
    EXPECT_THROW(PublishedProperties<T>().Boolean("Visible", &T::Visible, Default(2)),
                 std::invalid_argument);
    // An integer 1 is accepted for a Boolean and stored as true, not as the number; the 2 above is
    // refused.
    EXPECT_EQ(PublishedProperties<T>()
                  .Boolean("Visible", &T::Visible, Default(1))
                  .Properties()[0]
                  .DefaultValue,
              TPropValue(true));
}

TEST_F(TypInfoTest, RegistryFindsClassesByNameAndByType) {
    EXPECT_EQ(FindClass("tgaugecomponent"), FindClass("TGaugeComponent"));
    EXPECT_EQ(FindClass("TNoSuchClass"), nullptr);
    EXPECT_EQ(FindClass("TComponent"), &TComponentMetaClass());
    EXPECT_EQ(ClassOf(typeid(TGaugeGroup)), FindClass("TGaugeGroup"));

    TGaugeGroup group(nullptr);
    EXPECT_EQ(group.ClassName(), "TGaugeGroup");
    EXPECT_EQ(group.ClassType(), FindClass("TGaugeGroup"));
    auto made = FindClass("TGaugeGroup")->Create();
    EXPECT_NE(dynamic_cast<TGaugeGroup*>(made.get()), nullptr);
    // Create with an owner returns a reference to a component that already has group as its Owner.
    // Create without arguments returns a holder that the caller keeps.
    TComponent& owned = FindClass("TGaugeGroup")->Create(group);
    EXPECT_EQ(owned.Owner(), &group);
}

// Has no registry entry of its own: its one attempt to register uses a name already taken.
class TUnregistered : public TComponent {
public:
    using TComponent::TComponent;
};

TEST_F(TypInfoTest, RegisteringIsIdempotentPerTypeAndNamesStayUnique) {
    const TComponentClass& again = RegisterClass<TGaugeComponent>("TGaugeComponent");
    EXPECT_EQ(&again, FindClass("TGaugeComponent"));
    EXPECT_EQ(again.Properties().size(), 11u);  // the first registration's table stands
    // The same name for another type is an error, unlike the repeat above. The failed call must
    // leave no entry behind, which the lookup by type then checks.
    EXPECT_THROW(RegisterClass<TUnregistered>("TGaugeComponent"), std::logic_error);
    EXPECT_EQ(ClassOf(typeid(TUnregistered)), nullptr);
    TUnregistered u(nullptr);
    // Without an entry of its own, an object reports the class name of its registered base.
    EXPECT_EQ(u.ClassName(), "TComponent");
}

}  // namespace
}  // namespace vcltest
