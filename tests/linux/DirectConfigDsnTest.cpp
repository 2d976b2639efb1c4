// ConfigDSN called directly, not through unixODBC: the system requests 4 to 6 run in
// system mode and the mode is put back; the driver description is checked too.

#include "AccessDsnLists.h"
#include "UnixOdbcSandbox.h"

#include <odbcinst.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace linuxtest {
namespace {

using ConfigDsnFunction = BOOL (*)(HWND, WORD, LPCSTR, LPCSTR);

// The setup library, loaded for the length of a test.
class SetupLibrary {
public:
    // RTLD_NOW resolves the library's functions at load, so an unresolved one gives a null handle
    // here and not a crash in a later call. The constructor reports nothing; the null shows up
    // through ConfigDSN().
    SetupLibrary() : handle_(dlopen(AccessSetupLibrary().c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~SetupLibrary() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    // A copy would close a handle it never opened, and could unload the library under the first
    // object.
    SetupLibrary(const SetupLibrary&) = delete;
    SetupLibrary& operator=(const SetupLibrary&) = delete;

    // Null if the library did not load or has no such symbol. The pointer is valid only while this
    // object keeps the library loaded.
    ConfigDsnFunction ConfigDSN() const {
        return handle_ ? reinterpret_cast<ConfigDsnFunction>(dlsym(handle_, "ConfigDSN")) : nullptr;
    }

private:
    void* handle_;
};

// The library is a member, so it is loaded before SetUp runs and stays loaded until the fixture is
// destroyed, after TearDown.
class DirectConfigDsnTest : public UnixOdbcSandboxTest {
protected:
    void SetUp() override {
        UnixOdbcSandboxTest::SetUp();
        configDsn_ = library_.ConfigDSN();
        // A fatal failure in SetUp makes googletest skip the test body, so Call never goes through
        // a null pointer.
        ASSERT_NE(configDsn_, nullptr) << dlerror();
    }
    // Takes raw pointers so that a test can pass null for the driver or the attributes.
    bool Call(WORD request, const char* driver, const char* attributes) {
        return configDsn_(nullptr, request, driver, attributes) != 0;
    }
    // The list has NULs between its pairs; c_str() points at the whole buffer, so the pairs after
    // the first NUL are passed on as well.
    bool Call(WORD request, const std::string& attributes) {
        return Call(request, kAccessDriver, attributes.c_str());
    }

    SetupLibrary library_;
    ConfigDsnFunction configDsn_ = nullptr;
};

TEST_F(DirectConfigDsnTest, SystemRequestsRunInSystemModeAndPutTheModeBack) {
    // Starting from user mode exposes both mistakes: without the switch the DSN would land in the
    // user file, and without the restore the mode would read as system afterwards. The three
    // requests build on each other, so their order matters.
    SetConfigMode(ODBC_USER_DSN);
    AccessDsn dsn{.name = "Direct", .database = "/data/d.mdb"};

    ASSERT_TRUE(Call(ODBC_ADD_SYS_DSN, AddList(dsn)));
    EXPECT_EQ(ConfigMode(), ODBC_USER_DSN);
    EXPECT_TRUE(HasSection(DsnStore::System, "Direct"));
    EXPECT_FALSE(HasSection(DsnStore::User, "Direct"));

    ASSERT_TRUE(Call(ODBC_CONFIG_SYS_DSN, AttributeList({"DSN=Direct", "Description=changed"})));
    EXPECT_EQ(ConfigMode(), ODBC_USER_DSN);
    EXPECT_EQ(Value(DsnStore::System, "Direct", "Description"), "changed");

    ASSERT_TRUE(Call(ODBC_REMOVE_SYS_DSN, AttributeList({"DSN=Direct"})));
    EXPECT_EQ(ConfigMode(), ODBC_USER_DSN);
    EXPECT_FALSE(HasSection(DsnStore::System, "Direct"));
}

// In mode "both" unixODBC writes and removes in the user file, while its list of DSNs
// also shows the system file's: a DSN only in the system file is not there to change.
TEST_F(DirectConfigDsnTest, InBothModeWorksOnTheUserFileOnly) {
    ASSERT_TRUE(Call(ODBC_ADD_SYS_DSN, AddList({.name = "SystemOnly", .database = "/data/s.mdb"})));
    SetConfigMode(ODBC_BOTH_DSN);

    ASSERT_TRUE(Call(ODBC_ADD_DSN, AddList({.name = "UserOne", .database = "/data/u.mdb"})));
    EXPECT_TRUE(HasSection(DsnStore::User, "UserOne"));
    EXPECT_FALSE(HasSection(DsnStore::System, "UserOne"));
    EXPECT_EQ(ConfigMode(), ODBC_BOTH_DSN);

    // Taken after UserOne was added, so it covers just the two requests that must be refused.
    IniSnapshot before = Snapshot(Sandbox());
    // Going by the combined list would accept this name and start a second SystemOnly section in
    // the user file.
    EXPECT_FALSE(Call(ODBC_CONFIG_DSN, AttributeList({"DSN=SystemOnly", "Description=x"})));
    EXPECT_FALSE(Call(ODBC_REMOVE_DSN, AttributeList({"DSN=SystemOnly"})));
    EXPECT_EQ(Snapshot(Sandbox()), before);
    EXPECT_EQ(ConfigMode(), ODBC_BOTH_DSN);
}

// The failing path must restore the mode too, or the caller's next requests would go to the system
// file.
TEST_F(DirectConfigDsnTest, ModeIsPutBackAfterARefusedSystemRequest) {
    SetConfigMode(ODBC_USER_DSN);
    EXPECT_FALSE(Call(ODBC_CONFIG_SYS_DSN, AttributeList({"DSN=Nowhere", "Description=x"})));
    EXPECT_EQ(ConfigMode(), ODBC_USER_DSN);
}

// unixODBC refuses unknown requests before ConfigDSN; a direct caller is refused here.
TEST_F(DirectConfigDsnTest, UnknownRequestsAreRefused) {
    IniSnapshot before = Snapshot(Sandbox());
    // The defined requests run from 1 to 7, so 0 and 8 are the nearest values outside and 100 lies
    // well beyond.
    for (WORD request : {0, 8, 100}) {
        SetConfigMode(ODBC_BOTH_DSN);  // clears the installer's messages of the last call
        EXPECT_FALSE(Call(request, AddList({.name = "Fresh", .database = "/data/f.mdb"})));
        std::vector<PostedError> errors = InstallerErrors();
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front().code, static_cast<uint32_t>(ODBC_ERROR_INVALID_REQUEST_TYPE));
        EXPECT_NE(errors.front().message.find("Access driver setup"), std::string::npos);
    }
    EXPECT_EQ(Snapshot(Sandbox()), before);
}

// Each row spoils one argument and keeps the other good, so the expected code can be tied to that
// argument.
struct DriverCase {
    const char* name;
    const char* driver;
    const char* attributes;  // nullptr for none
    uint32_t code;
};

class DirectConfigDsnRefusalTest : public DirectConfigDsnTest,
                                   public ::testing::WithParamInterface<DriverCase> {};

TEST_P(DirectConfigDsnRefusalTest, IsRefusedAndNothingWritten) {
    const DriverCase& c = GetParam();
    // Puts a DSN in the user file first, so the snapshot would also reveal a refused request that
    // emptied or rewrote existing content.
    ASSERT_TRUE(Call(ODBC_ADD_DSN, AddList({.name = "Existing", .database = "/data/e.mdb"})));
    IniSnapshot before = Snapshot(Sandbox());

    // Uses the overload with raw pointers; the other one would replace the row's driver with
    // kAccessDriver.
    EXPECT_FALSE(Call(ODBC_ADD_DSN, c.driver, c.attributes));

    std::vector<PostedError> errors = InstallerErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().code, c.code) << errors.front().message;
    EXPECT_EQ(Snapshot(Sandbox()), before);
}

// The written \0 ends the second pair and the literal's own terminator adds the empty string that
// ends the list. The rows keep only a pointer, so the array must outlive them.
const char kGoodList[] = "DSN=Fresh\0DBQ=/data/f.mdb\0";

// In the line break row, a name written to the file unchecked would start a section [Evil] of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DirectConfigDsnRefusalTest,
    ::testing::Values(
        DriverCase{"NoDriver", nullptr, kGoodList, ODBC_ERROR_INVALID_NAME},
        DriverCase{"EmptyDriver", "", kGoodList, ODBC_ERROR_INVALID_NAME},
        DriverCase{"DriverWithLineBreak", "Microsoft Access Driver (*.mdb)\n[Evil]", kGoodList,
                   ODBC_ERROR_INVALID_NAME},
        DriverCase{"NoAttributes", kAccessDriver, nullptr, ODBC_ERROR_INVALID_KEYWORD_VALUE}),
    [](const auto& info) { return std::string(info.param.name); });

// The driver description becomes the DSN's Driver line: it may fill the line to its 999th
// character, and not one more.
TEST_F(DirectConfigDsnTest, ADriverDescriptionMayFillTheDriverLineAndNotOneCharacterMore) {
    const std::string longest(999 - std::string("Driver=").size(), 'd');
    const std::string longer = longest + "d";

    ASSERT_TRUE(Call(ODBC_ADD_DSN, longest.c_str(), kGoodList)) << FirstInstallerMessage();
    EXPECT_EQ(Value(DsnStore::User, "Fresh", "Driver"), longest);
    IniSnapshot before = Snapshot(Sandbox());

    EXPECT_FALSE(Call(ODBC_ADD_DSN, longer.c_str(), "DSN=Other\0DBQ=/data/o.mdb\0"));
    std::vector<PostedError> errors = InstallerErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().code, ODBC_ERROR_INVALID_NAME) << errors.front().message;
    EXPECT_EQ(Snapshot(Sandbox()), before);
}

}  // namespace
}  // namespace linuxtest
