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

}  // namespace clitest
