// A module installed in a designer stand-in: the loader calls each contained unit's Register,
// and the recording designer, bound in the module's own runtime, sees every registration.
// Built once per runtime: DUNMERE_TEST_PACKAGE names the module of that runtime, and
// DUNMERE_TEST_SUITE the test suite.

#include <framework/designer/testing/RecordingDesigner.h>
#include <framework/packages/PackageLoader.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using namespace platform::packages;
using platform::designer::testing::RegistrationCall;

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string program(path, length);
    return program.substr(0, program.find_last_of('\\') + 1);
}

// A call in words, for comparing two calls.
std::string Describe(const RegistrationCall& call) {
    if (call.kind == RegistrationCall::Kind::RegisterComponents)
        return "components " + call.page + " " + std::to_string(call.classes.size());
    return "editor " + call.propertyName + " " +
           std::to_string(reinterpret_cast<std::uintptr_t>(call.editorClass)) + " " +
           std::to_string(reinterpret_cast<std::uintptr_t>(call.componentClass));
}

TEST(DUNMERE_TEST_SUITE, RunsEachRegisterOfThePackage) {
    const std::string package = DUNMERE_TEST_PACKAGE;
    const bool four = package == "Dunmere4";
    platform::designer::testing::RecordingDesigner designer;
    std::unique_ptr<TPackage> loaded = LoadPackage(ProgramFolder() + package + ".dll");

    const std::vector<std::string> ran = RegisterPackageUnits(*loaded);
    // In stored order: Dunmere4 holds dsncompreg before AccessDSNCreateUnit.
    const std::vector<std::string> expected =
        four ? std::vector<std::string>{"dsncompreg", "AccessDSNCreateUnit"}
             : std::vector<std::string>{"AccessDSNCreateUnit"};
    EXPECT_EQ(ran, expected);

    // One Register makes four calls: three editors, then the palette page.
    ASSERT_EQ(designer.calls.size(), four ? 8u : 4u);
    EXPECT_EQ(Describe(designer.calls[3]), "components TAVIX 1");
    EXPECT_EQ(designer.calls[0].propertyName, "About");
    EXPECT_EQ(designer.calls[1].propertyName, "DatabaseFile");
    EXPECT_EQ(designer.calls[2].propertyName, "WorkGroupFile");
    if (four) {  // every registration twice, with the same arguments
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Describe(designer.calls[i + 4]), Describe(designer.calls[i])) << i;
        }
    }
    // The designer finds the component on its page, with the module's class.
    EXPECT_EQ(designer.registry.ComponentsOnPage("TAVIX").size(), four ? 2u : 1u);
}

}  // namespace
