#include <component/AccessDSNCreateUnit.h>

#include <framework/vcl/TypInfo.h>

namespace AccessDSNCreateUnit {

void RegisterClasses() {
    using T = TAccessDSNCreator;
    using platform::vcl::Default;
    using platform::vcl::Stored;
    using platform::vcl::TypeName;

    // A second call finds the first registration and returns it; the table built here is then
    // dropped, so calling again is harmless.
    platform::vcl::RegisterClass<T, platform::vcl::TComponent>(
        "TAccessDSNCreator",
        platform::vcl::PublishedProperties<T>()
            .Class("About", &T::About, TypeName("TAboutProperty"))
            .Enum("Action", &T::GetAction, &T::SetAction,
                  {"ADD_DSN", "CONFIG_DSN", "REMOVE_DSN", "ADD_SYS_DSN", "CONFIG_SYS_DSN",
                   "REMOVE_SYS_DSN", "REMOVE_DEFAULT_DSN"},
                  Default("ADD_DSN"), TypeName("TDSNExecuteAction"))
            .String("DSNNameOrAlias", &T::GetDSNNameOrAlias, &T::SetDSNNameOrAlias)
            .String("DSNUserDescription", &T::GetDSNUserDescription, &T::SetDSNUserDescription)
            .String("DatabaseFile", &T::GetDatabaseFile, &T::SetDatabaseFile)
            .String("UserID", &T::GetUserID, &T::SetUserID)
            .String("WorkGroupFile", &T::GetWorkGroupFile, &T::SetWorkGroupFile)
            .String("WorkingDir", &T::GetWorkingDir, &T::SetWorkingDir)
            // A secret: a designed password must not end up in a form file under source
            // control. A file that holds one is still read.
            .String("Password", &T::Password, Stored(false))
            .Integer("optExtendedAnsiSQL", &T::optExtendedAnsiSQL, Default(0))
            .String("optImplitCommitSync", &T::optImplitCommitSync)
            .Integer("optMaxBufferSize", &T::GetMaxBufferSize, &T::SetMaxBufferSize, Default(2048))
            .Integer("optMaxScanRows", &T::optMaxScanRows, Default(8))
            .Integer("optPageTimeout", &T::optPageTimeout, Default(5))
            .Boolean("optDSNReadOnly", &T::optDSNReadOnly, Default(false))
            .Boolean("optExclusive", &T::optExclusive, Default(false))
            .Integer("optSafeTransactions", &T::optSafeTransactions, Default(0))
            .Integer("optThreads", &T::optThreads, Default(3))
            .Boolean("optUserCommitSync", &T::optUserCommitSync, Default(true)));
}

}  // namespace AccessDSNCreateUnit
