// Any request to the Access driver's setup library: the request code (two bytes), the driver
// description up to the first NUL, and the attribute list. A refused request must leave the
// DSN file as it was; a request carried out must have done what it asked.

#include <DsnRequest.h>
#include <DsnStore.h>

#include <platform/linux/IniDocument.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

const char* const kBase =
    "; kept\n[Sales]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ = /data/sales.mdb\n\n"
    "[Other]\nDriver=PostgreSQL\n";

// A folder of the run's own for the DSN files, removed when the run ends.
class Sandbox {
public:
    Sandbox() {
        std::string pattern = "/tmp/dunmere-fuzz-dsn-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        ::setenv("ODBCSYSINI", folder_.c_str(), 1);
        ::setenv("HOME", folder_.c_str(), 1);
        user_ = folder_ + "/user.ini";
        ::setenv("ODBCINI", user_.c_str(), 1);
    }
    ~Sandbox() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& UserFile() const { return user_; }

private:
    std::string folder_, user_;
};

const std::string& UserFile() {
    static Sandbox sandbox;
    return sandbox.UserFile();
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "setup fault: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 8192) return -1;
    using namespace drivers::access;
    unsigned code = data[0] % 9;  // 0 to 8: the seven requests and two beyond them
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t nul = rest.find('\0');
    std::string driver = rest.substr(0, nul);
    std::string attributes = nul == std::string::npos ? std::string() : rest.substr(nul + 1);
    attributes.append(2, '\0');  // the list always ends in two NULs here

    const std::string& file = UserFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kBase;
    DsnRequest request;
    RequestError error;
    bool read = ReadDsnRequest(code, driver.c_str(), attributes.c_str(), request, error);
    if (read && request.forceSystemMode) return 0;  // the system file is not this sandbox's
    bool done = read && CarryOut(request, error);
    std::string after = Read(file);
    if (!done) {
        if (after != kBase) Finding("a refused request changed the file");
        if (error.message.empty()) Finding("a refusal without a message");
        return 0;
    }
    platform::unixodbc::IniDocument document(after);
    switch (request.action) {
        case DsnAction::Add:
            if (document.Value(request.dsn, "Driver") != request.driver) Finding("an add did not land");
            break;
        case DsnAction::Configure:
            for (const KeyValue& kv : request.writes)
                if (!document.Value(request.dsn, kv.key)) Finding("a configured key is missing");
            break;
        case DsnAction::Remove:
            if (document.HasSection(request.dsn)) Finding("a removed DSN is still there");
            break;
    }
    if (after.rfind("; kept\n", 0) != 0) Finding("the comment before the first section was lost");
    return 0;
}
