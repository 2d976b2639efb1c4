#include "TestComponent.h"

#include <framework/vcl/FormFiles.h>
#include <framework/vcl/FormLimits.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace vcltest {
namespace {

using namespace platform::vcl;
namespace fs = std::filesystem;

class FormFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The forms below name TGaugeComponent as text, so the test classes are registered before
        // anything loads.
        RegisterTestClasses();
        // The random number keeps test runs at the same time out of each other's directory.
        dir_ =
            fs::temp_directory_path() / ("dunmere-vcl-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string PathOf(const char* name) const { return (dir_ / name).string(); }

    static std::string Contents(const std::string& path) {
        // Binary mode keeps line ends and control bytes as they are on disk.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST_F(FormFilesTest, SavedFilesOfEitherFormLoadBack) {
    TGaugeComponent g(nullptr);
    g.SetName("Gauge1");
    g.Count = 99;
    g.SetDesignTop(40);
    // The header check inside runs for both formats and must hold for Binary alone. Its literal
    // contains zero bytes, so the length is given: 3 + 15 for the class name + 3 = 21.
    for (TFormFormat format : {TFormFormat::Text, TFormFormat::Binary}) {
        const std::string path = PathOf(format == TFormFormat::Text ? "g.txt.dfm" : "g.bin.dfm");
        SaveFormFile(path, g, format);
        // The binary form in the designer's file layout: the resource header, then the stream.
        EXPECT_EQ(Contents(path).rfind(std::string("\xFF\x0A\x00TGAUGECOMPONENT\x00\x30\x10", 21),
                                       0) == 0,
                  format == TFormFormat::Binary);
        const auto loaded = LoadFormFile(path);
        ASSERT_EQ(loaded.size(), 1u);
        // Casting to a reference throws if the loaded component has another class, so the test
        // cannot go on with a null pointer.
        const auto& back = dynamic_cast<const TGaugeComponent&>(*loaded[0]);
        EXPECT_EQ(back.GetName(), "Gauge1");
        EXPECT_EQ(back.Count, 99);
        EXPECT_EQ(back.DesignTop(), 40);
        EXPECT_FALSE(fs::exists(path + ".tmp"));
    }
}

TEST_F(FormFilesTest, AMissingOrBadFileIsNamedInTheError) {
    const std::string missing = PathOf("missing.dfm");
    try {
        ReadFormFile(missing);
        ADD_FAILURE() << "a missing file was read";
    } catch (const EFilerError& e) {
        EXPECT_EQ(e.FileName(), missing);
    }
    const std::string bad = PathOf("bad.dfm");
    std::ofstream(bad) << "object G: TGaugeComponent\n  Count = 'x'\nend\n";
    try {
        LoadFormFile(bad);
        ADD_FAILURE() << "a bad file loaded";
    } catch (const EFilerError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(bad + ": line 2, column 3: ", 0), 0u) << e.what();
    }
}

// Each gives the path and the reason, and none is read past the size limit.
TEST_F(FormFilesTest, AFileThatCannotBeReadIsRefusedWithThePathAndTheReason) {
    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    const std::string big = PathOf("big.dfm");
    { std::ofstream(big) << "object G: TGaugeComponent\nend\n"; }
    // One byte over is the smallest size that must be refused. Resizing reaches it without writing
    // the content out.
    fs::resize_file(big, kMaxFormFileSize + 1);
    std::vector<Case> cases = {
        {"missing", PathOf("missing.dfm"), "No such file or directory"},
        {"a directory", dir_.string(), "is a directory"},
        {"over the size limit", big, "larger than 16 MiB"},
    };
#ifndef _WIN32
    // A device has no file size to check beforehand and never ends, so the limit must also hold
    // for the bytes actually read.
    cases.push_back({"a device without end", "/dev/zero", "larger than 16 MiB"});
    const std::string locked = PathOf("locked.dfm");
    std::ofstream(locked) << "object G: TGaugeComponent\nend\n";
    fs::permissions(locked, fs::perms::none);
    // Only where permissions bind: a superuser reads the file anyway.
    if (!std::ifstream(locked)) cases.push_back({"unreadable", locked, "Permission denied"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadFormFile(c.path);
            ADD_FAILURE() << "read";
        } catch (const EFilerError& e) {
            EXPECT_EQ(e.FileName(), c.path);
            EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.what();
        }
    }
}

#ifndef _WIN32
TEST_F(FormFilesTest, SavingThroughALinkReplacesItsTargetAndKeepsTheMode) {
    const std::string target = PathOf("target.dfm");
    const std::string link = PathOf("link.dfm");
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The target is relative, so it is resolved from the link's own directory and not from the
    // current one.
    fs::create_symlink("target.dfm", link);

    TGaugeComponent g(nullptr);
    g.SetName("Gauge1");
    SaveFormFile(link, g, TFormFormat::Text);

    // Replacing the link itself would leave a regular file here and the old text in the target.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "target.dfm");
    EXPECT_EQ(Contents(target).rfind("object Gauge1: TGaugeComponent\n", 0), 0u);
    // A newly created file would get default permissions, so the old mode has to be carried over.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(fs::exists(target + ".tmp"));
}
#endif

// Lives in this unnamed namespace and is not registered by the fixture, so saving it has to fail.
class TUnlisted : public TComponent {
public:
    using TComponent::TComponent;
};

TEST_F(FormFilesTest, AFailedSaveLeavesTheOldFileAsItWas) {
    const std::string path = PathOf("keep.dfm");
    std::ofstream(path) << "old";
    TUnlisted unlisted(nullptr);
    EXPECT_THROW(SaveFormFile(path, unlisted, TFormFormat::Text), EFilerError);
    // The file must not be opened for writing or replaced before the component has been turned
    // into a form.
    EXPECT_EQ(Contents(path), "old");

    TGaugeComponent g(nullptr);
    // The parent directories do not exist, and saving must report that rather than create them.
    const std::string nowhere = PathOf("no/such/dir/g.dfm");
    EXPECT_THROW(SaveFormFile(nowhere, g, TFormFormat::Binary), EFilerError);
    EXPECT_FALSE(fs::exists(nowhere));
}

// Without replacing, a file that is there when the new one is put in place is kept as it is,
// whichever program made it and when, and nothing is left beside it; one that is not there is
// made, of either form.
TEST_F(FormFilesTest, SavingWithoutReplacingKeepsAFileThatIsThereAndMakesOneThatIsNot) {
    TGaugeComponent gauge(nullptr);
    const std::string there = PathOf("there.dfm");
    std::ofstream(there) << "made by another program";
    try {
        SaveFormFile(there, gauge, TFormFormat::Text, TReplace::Never);
        ADD_FAILURE() << "replaced a file that was there";
    } catch (const EFilerError& e) {
        EXPECT_NE(std::string(e.what()).find("kept as it is"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Contents(there), "made by another program");
    EXPECT_FALSE(fs::exists(there + ".tmp"));

    for (TFormFormat format : {TFormFormat::Text, TFormFormat::Binary}) {
        const std::string fresh = PathOf(format == TFormFormat::Text ? "t.dfm" : "b.dfm");
        SaveFormFile(fresh, gauge, format, TReplace::Never);
        EXPECT_EQ(LoadFormFile(fresh).size(), 1u);
        EXPECT_FALSE(fs::exists(fresh + ".tmp"));
    }
}

// A binary file that version control converted as text (LF to CR LF) is read as binary and
// named as damaged.
TEST_F(FormFilesTest, ABinaryFileDamagedByLineEndConversionIsNamedSo) {
    TGaugeComponent gauge(nullptr);
    gauge.SetName("Medidor");
    SaveFormFile(PathOf("g.dfm"), gauge, TFormFormat::Binary);
    std::string damaged;
    for (char c : Contents(PathOf("g.dfm"))) {
        if (c == '\n') damaged += '\r';
        damaged += c;
    }
    std::ofstream(PathOf("damaged.dfm"), std::ios::binary) << damaged;
    try {
        ReadFormFile(PathOf("damaged.dfm"));
        ADD_FAILURE() << "read";
    } catch (const EFilerError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(PathOf("damaged.dfm") +
                                                  ": offset 1: a binary form "
                                                  "file damaged by a conversion of line ends",
                                              0),
                  0u)
            << e.what();
    }
}

}  // namespace
}  // namespace vcltest
