#pragma once
// Form files for `dunmere run`, written by hand in the host's style.

#include <gtest/gtest.h>

#include <string>

namespace clitest {

// One written by hand, one that `save --binary` wrote, and a designer's form holding other
// controls beside two components.
enum class FormKind { Text, Binary, Designer };

inline std::string FormKindName(const ::testing::TestParamInfo<FormKind>& info) {
    switch (info.param) {
        case FormKind::Text: return "Text";
        case FormKind::Binary: return "Binary";
        case FormKind::Designer: return "Designer";
    }
    return "Unknown";
}

// The text of a form whose first component adds the user DSN `dsn` with the description
// "Sample's data" and four threads. The designer's form also adds the system DSN
// `systemDsn`. (FormKind::Binary has no hand-written text.)
inline std::string HandWrittenForm(FormKind kind, const std::string& dsn,
                                   const std::string& database, const std::string& systemDsn,
                                   const std::string& systemDatabase) {
    if (kind == FormKind::Text)
        return "object AccessDSNCreator1: TAccessDSNCreator\n"
               "  DSNNameOrAlias = '" + dsn + "'\n"
               "  DSNUserDescription = 'Sample'#39's data'\n"
               "  DatabaseFile = '" + database + "'\n"
               "  optThreads = 4\n"
               "  Left = 24\n"
               "  Top = 16\n"
               "end\n";
    return "object Form1: TForm1\n"
           "  Left = 192\n  Top = 107\n  Caption = 'Setup'\n"
           "  Font.Name = 'MS Sans Serif'\n  Font.Style = [fsBold]\n"
           "  object Label1: TLabel\n    Caption = 'Databases'\n  end\n"
           "  object AccessDSNCreator1: TAccessDSNCreator\n"
           "    DSNNameOrAlias = '" + dsn + "'\n"
           "    DSNUserDescription = 'Sample''s data'\n"
           "    DatabaseFile = '" + database + "'\n"
           "    optThreads = 4\n"
           "  end\n"
           "  object Button1: TButton\n    OnClick = Button1Click\n  end\n"
           "  object AccessDSNCreator2: TAccessDSNCreator\n"
           "    Action = ADD_SYS_DSN\n"
           "    DSNNameOrAlias = '" + systemDsn + "'\n"
           "    DatabaseFile = '" + systemDatabase + "'\n"
           "  end\n"
           "end\n";
}

// Characters beyond ASCII. The description "Caf\u00E9 \u20AC" is an 8-bit string in Windows-1252's
// codes, as this project's writer saves it on either platform; the user "J\u00FCrgen" holds UTF-8
// bytes as codes, as this project's older Linux files did. Both read as those characters on
// both platforms.
inline std::string CharactersForm(const std::string& dsn, const std::string& database) {
    return "object AccessDSNCreator1: TAccessDSNCreator\n"
           "  DSNNameOrAlias = '" + dsn + "'\n"
           "  DSNUserDescription = 'Caf'#233' '#128\n"
           "  DatabaseFile = '" + database + "'\n"
           "  UserID = 'J'#195#188'rgen'\n"
           "end\n";
}

// A form of four steps on two DSNs: add Fresh, configure it, remove Old, configure Old (which
// the step before removed, so the last step fails; its object begins on line 15).
inline std::string FourStepsForm(const std::string& freshDatabase, const std::string& oldDatabase) {
    return "object Form1: TForm1\n"
           "  object AddFresh: TAccessDSNCreator\n"
           "    DSNNameOrAlias = 'Fresh'\n"
           "    DatabaseFile = '" + freshDatabase + "'\n"
           "  end\n"
           "  object ConfigFresh: TAccessDSNCreator\n"
           "    Action = CONFIG_DSN\n"
           "    DSNNameOrAlias = 'Fresh'\n"
           "    DatabaseFile = '" + freshDatabase + "'\n"
           "  end\n"
           "  object RemoveOld: TAccessDSNCreator\n"
           "    Action = REMOVE_DSN\n"
           "    DSNNameOrAlias = 'Old'\n"
           "  end\n"
           "  object ConfigOld: TAccessDSNCreator\n"
           "    Action = CONFIG_DSN\n"
           "    DSNNameOrAlias = 'Old'\n"
           "    DatabaseFile = '" + oldDatabase + "'\n"
           "  end\n"
           "end\n";
}

}  // namespace clitest
