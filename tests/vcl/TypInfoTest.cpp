#include "TestComponent.h"

#include <platform/vcl/TypInfo.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vcltest {
namespace {

using namespace platform::vcl;

class TypInfoTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }
};

TEST_F(TypInfoTest, TableListsTheBasePropertiesFirstThenTheClassesInDeclarationOrder)
{
    const TComponentClass* cls = FindClass("TGaugeGroup");
    ASSERT_NE(cls, nullptr);
    std::vector<std::string> names;
    for (const TPropInfo& p : cls->Properties()) names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Reference", "Gauge", "Caption", "BlockSize", "Count",
                                               "Offset", "Enabled", "Visible", "Secret", "Title"}));
    ASSERT_NE(cls->ClassParent(), nullptr);
    EXPECT_EQ(cls->ClassParent()->ClassName(), "TGaugeComponent");
    EXPECT_TRUE(cls->InheritsFrom(TComponentMetaClass()));
    EXPECT_FALSE(cls->FindProperty("Name")->IsStored);
    EXPECT_TRUE(cls->FindProperty("Tag")->IsDefault(TPropValue(0)));
}

}  // namespace
}  // namespace vcltest
