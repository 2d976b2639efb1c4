// Which message box the host's dialog types and button sets become, and which button
// bit comes back for each answer.

#include <platform/win32/MessageBoxes.h>

#include <windows.h>

#include <gtest/gtest.h>

using namespace platform;

namespace win32test {
namespace {

// The icon and row fields are the expected MB_ values; the first three fields are the input and
// the test's name.
struct StyleCase {
    const char* name;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    unsigned icon;
    unsigned row;
};

class MessageBoxStyleCases : public ::testing::TestWithParam<StyleCase> {};

// The icon and the button row are numbers within a masked field, not single flags: MB_YESNOCANCEL
// is 3, which shares bits with MB_OKCANCEL (1) and MB_ABORTRETRYIGNORE (2). Each field is
// therefore masked and compared whole, which also lets MB_OK, being 0, be checked.
TEST_P(MessageBoxStyleCases, HasTheTypesIconAndTheNearestRowOfButtons) {
    unsigned style = win32::MessageBoxStyle(GetParam().type, GetParam().buttons);
    EXPECT_EQ(style & MB_ICONMASK, GetParam().icon);
    EXPECT_EQ(style & MB_TYPEMASK, GetParam().row);
    EXPECT_EQ(style & MB_MODEMASK, static_cast<unsigned>(MB_TASKMODAL));
    // Help is a flag of its own beside the row. ErrorOKHelp expects the plain MB_OK row with
    // MB_HELP set.
    EXPECT_EQ((style & MB_HELP) != 0, (GetParam().buttons & mbHelp) != 0);
}

// The last two cases have no exact row: an empty set falls back to MB_OK, and mbYes with
// mbYesToAll becomes MB_YESNO.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxStyleCases,
    ::testing::Values(
        StyleCase{"ErrorOK", TMsgDlgType::mtError, mbOK, MB_ICONERROR, MB_OK},
        StyleCase{"WarningYesNo", TMsgDlgType::mtWarning, mbYes | mbNo, MB_ICONWARNING, MB_YESNO},
        StyleCase{"ConfirmYesNoCancel", TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel,
                  MB_ICONQUESTION, MB_YESNOCANCEL},
        StyleCase{"InformationOKCancel", TMsgDlgType::mtInformation, mbOK | mbCancel,
                  MB_ICONINFORMATION, MB_OKCANCEL},
        StyleCase{"CustomAbortRetryIgnore", TMsgDlgType::mtCustom, mbAbort | mbRetry | mbIgnore,
                  0, MB_ABORTRETRYIGNORE},
        StyleCase{"ErrorRetryCancel", TMsgDlgType::mtError, mbRetry | mbCancel, MB_ICONERROR,
                  MB_RETRYCANCEL},
        StyleCase{"ErrorOKHelp", TMsgDlgType::mtError, mbOK | mbHelp, MB_ICONERROR, MB_OK},
        StyleCase{"NoButtonsGetOK", TMsgDlgType::mtWarning, 0, MB_ICONWARNING, MB_OK},
        StyleCase{"YesToAllGetsYesNo", TMsgDlgType::mtConfirmation, mbYes | mbYesToAll,
                  MB_ICONQUESTION, MB_YESNO}),
    [](const auto& info) { return info.param.name; });

// Covers the way back, from the ID that MessageBox returns to the host's bit, so that callers can
// compare the answer with the set they passed in.
TEST(MessageBoxAnswers, BecomeTheirButtonBits) {
    EXPECT_EQ(win32::ButtonOf(IDOK), mbOK);
    EXPECT_EQ(win32::ButtonOf(IDCANCEL), mbCancel);
    EXPECT_EQ(win32::ButtonOf(IDYES), mbYes);
    EXPECT_EQ(win32::ButtonOf(IDNO), mbNo);
    EXPECT_EQ(win32::ButtonOf(IDABORT), mbAbort);
    EXPECT_EQ(win32::ButtonOf(IDRETRY), mbRetry);
    EXPECT_EQ(win32::ButtonOf(IDIGNORE), mbIgnore);
    EXPECT_EQ(win32::ButtonOf(0), 0);  // the box could not be shown
}

}  // namespace
}  // namespace win32test
