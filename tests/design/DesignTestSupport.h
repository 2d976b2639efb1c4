#pragma once
// Shared by the design-time tests: the recording designer, window system and shell in place,
// and the component class registered.

#include <component/AccessDSNCreateUnit.h>
#include <design/AccessDSNCreateDesign.h>

#include <framework/designer/testing/RecordingDesigner.h>
#include <framework/forms/Application.h>
#include <framework/forms/testing/RecordingWindowSystem.h>
#include <framework/shell/testing/RecordingShell.h>
#include <framework/vcl/TypInfo.h>

#include <gtest/gtest.h>

namespace design_tests {

inline const platform::vcl::TComponentClass& CreatorClass() {
    AccessDSNCreateUnit::RegisterClasses();
    return *platform::vcl::ClassOf(typeid(AccessDSNCreateUnit::TAccessDSNCreator));
}

class DesignTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Whatever an editor made with the application as owner is gone again.
        EXPECT_EQ(platform::forms::Application().ComponentCount(), 0);
        EXPECT_EQ(windows.windowsAlive, 0);
    }

    // An editor for one property of the given components, as the designer would make it
    // after Register.
    std::unique_ptr<platform::designer::TPropertyEditor> EditorFor(
        std::vector<platform::vcl::TComponent*> selection, const std::string& property) {
        if (designer.calls.empty()) AccessDSNCreateUnit::Register();
        return designer.registry.CreateEditor(selection, property);
    }

    platform::designer::testing::RecordingDesigner designer;
    platform::forms::testing::RecordingWindowSystem windows;
    platform::shell::testing::RecordingShell shell;
};

}  // namespace design_tests
