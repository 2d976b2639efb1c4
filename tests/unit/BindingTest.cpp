/*
 * Nests two scoped overrides of the current platform services and checks, as each scope closes,
 * that the installer in force before it is back.
 */
#include <platform/Binding.h>

#include <platform/testing/RecordingInstaller.h>

#include <gtest/gtest.h>

namespace {

TEST(Binding, AnOverrideReplacesOnlyWhatItNamesAndPutsBackWhatItFound) {
    const platform::Services before = platform::Current();
    ASSERT_NE(before.installer, nullptr);
    ASSERT_NE(before.registry, nullptr);
    {
        platform::testing::RecordingInstaller installer;
        // A null pointer means "leave this service alone", so the registry found before stays
        // current. The recorder is declared first and so outlives the override that points to it.
        platform::ScopedOverride scoped(platform::Services{&installer, nullptr, nullptr, nullptr});
        EXPECT_EQ(platform::Current().installer, &installer);
        EXPECT_EQ(platform::Current().registry, before.registry);
        {
            platform::testing::RecordingInstaller inner;
            platform::ScopedOverride nested(platform::Services{&inner, nullptr, nullptr, nullptr});
            EXPECT_EQ(platform::Current().installer, &inner);
        }
        EXPECT_EQ(platform::Current().installer, &installer);
    }
    EXPECT_EQ(platform::Current().installer, before.installer);
    EXPECT_EQ(platform::Current().installer, platform::Native().installer);
}

}  // namespace
