// export: an existing Access DSN as a form file whose one TAccessDSNCreator adds it again.
// Each stored attribute goes to the property that feeds it; what no property holds is named
// in a warning, and the password is never written.

#include "DsnCommands.h"

#include "CapturingMessages.h"
#include "CliErrors.h"
#include "Reports.h"
#include "StreamMessages.h"

#include <component/AccessDSNCreateUnit.h>
#include <dsn/AccessDSNCodeUnit.h>
#include <platform/Binding.h>
#include <platform/vcl/FormFiles.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>

namespace dunmere::cli {

namespace {

using AccessDSNCreateUnit::TAccessDSNCreator;
using platform::DsnScope;

bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<int32_t> WholeNumber(const std::string& text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

struct Listed {
    std::string name;    // as the store spells it: names match without regard to case
    std::string driver;  // the description of the driver the DSN names
};

// The DSN as the data source list has it.
Listed ListedAs(const std::string& name, DsnScope scope,
                const std::vector<platform::DsnAttribute>& attributes) {
    platform::IDataSourceList& list = *platform::Current().dataSources;
    for (platform::DataSourceEntry& entry :
         scope == DsnScope::System ? list.SystemDataSources() : list.UserDataSources())
        if (SameKey(entry.name, name) && !entry.driver.empty())
            return {std::move(entry.name), std::move(entry.driver)};
    for (const platform::DsnAttribute& attribute : attributes)
        if (SameKey(attribute.key, "Driver")) return {name, attribute.value};
    return {name, ""};
}

class Mapping {
public:
    Mapping(TAccessDSNCreator& creator, std::vector<std::string>& warnings)
        : creator_(creator), warnings_(warnings) {}

    // False when no property holds the key.
    bool Apply(const platform::DsnAttribute& attribute) {
        const std::string& key = attribute.key;
        const std::string& value = attribute.value;
        TAccessDSNCreator& c = creator_;
        const std::pair<const char*, std::function<void()>> texts[] = {
            {"DBQ", [&] { c.SetDatabaseFile(value); }},
            {"DefaultDir", [&] { c.SetWorkingDir(value); }},
            {"Description", [&] { c.SetDSNUserDescription(value); }},
            {"UID", [&] { c.SetUserID(value); }},
            {"SystemDB", [&] { c.SetWorkGroupFile(value); }},
            {"ImplicitCommitSync", [&] { c.optImplitCommitSync = value; }},
        };
        for (const auto& [name, assign] : texts)
            if (SameKey(key, name)) return assign(), true;
        const std::pair<const char*, int32_t*> numbers[] = {
            {"ExtendedAnsiSQL", &c.optExtendedAnsiSQL},
            {"MaxScanRows", &c.optMaxScanRows},
            {"PageTimeout", &c.optPageTimeout},
            {"SafeTransactions", &c.optSafeTransactions},
            {"Threads", &c.optThreads}};
        for (const auto& [name, field] : numbers)
            if (SameKey(key, name))
                return Number(key, value, [target = field](int32_t n) { *target = n; }), true;
        if (SameKey(key, "MaxBufferSize")) {
            Number(key, value, [&](int32_t n) { BufferSize(n); });
            return true;
        }
        const std::pair<const char*, bool*> flags[] = {{"ReadOnly", &c.optDSNReadOnly},
                                                       {"Exclusive", &c.optExclusive}};
        for (const auto& [name, field] : flags)
            if (SameKey(key, name)) return Flag(key, value, "1", "0", *field), true;
        if (SameKey(key, "UserCommitSync"))
            return Flag(key, value, "Yes", "No", c.optUserCommitSync), true;
        return false;
    }

private:
    void Number(const std::string& key, const std::string& value,
                const std::function<void(int32_t)>& assign) {
        if (auto number = WholeNumber(value))
            assign(*number);
        else
            warnings_.push_back(key + "=" + OneLine(value) +
                                " is not a whole number: the property keeps its default");
    }

    void Flag(const std::string& key, const std::string& value, const char* on, const char* off,
              bool& field) {
        if (SameKey(value, on))
            field = true;
        else if (SameKey(value, off))
            field = false;
        else
            warnings_.push_back(key + "=" + OneLine(value) + " is neither " + on + " nor " + off +
                                ": the property keeps its default");
    }

    // Through the component's own rule: a size it refuses is told, and it keeps 2048.
    void BufferSize(int32_t size) {
        CapturingMessages notices;
        platform::ScopedOverride capture(platform::Services{nullptr, nullptr, nullptr, &notices});
        creator_.SetMaxBufferSize(size);
        if (!notices.Texts().empty())
            warnings_.push_back("MaxBufferSize=" + std::to_string(size) + ": " +
                                OneLine(notices.Texts().front()));
    }

    TAccessDSNCreator& creator_;
    std::vector<std::string>& warnings_;
};

}  // namespace

int ExportCommand(const std::string& name, const std::string& file, DsnScope scope, bool binary,
                  Io& io) {
    const std::vector<platform::DsnAttribute> attributes = ReadDsn(name, scope);
    std::string fileType;
    const std::string access = AccessDSNCodeUnit::GetDSNTypeString(1, fileType);
    const Listed listed = ListedAs(name, scope, attributes);
    const std::string& driver = listed.driver;
    if (driver != access)
        throw CliError("the " + ScopeName(scope) + " DSN '" + name + "' uses the driver \"" +
                       OneLine(driver) + "\", not \"" + access +
                       "\": only an Access DSN can be exported");

    AccessDSNCreateUnit::RegisterClasses();
    TAccessDSNCreator creator(nullptr);
    creator.SetName("AccessDSNCreator1");
    creator.SetAction(scope == DsnScope::System ? AccessDSNCreateUnit::ADD_SYS_DSN
                                                : AccessDSNCreateUnit::ADD_DSN);
    // The file recreates the DSN under the name it has, not as the command line spelled it.
    creator.SetDSNNameOrAlias(listed.name);
    // The component's constructor gives a user name, a description and a working directory
    // of its own; a DSN that stores none of them must not gain them.
    creator.SetUserID("");
    creator.SetDSNUserDescription("");

    std::vector<std::string> warnings;
    std::vector<std::string> unheld;
    Mapping mapping(creator, warnings);
    std::vector<const platform::DsnAttribute*> unmapped;
    for (const platform::DsnAttribute& attribute : attributes)
        if (!mapping.Apply(attribute)) unmapped.push_back(&attribute);
    for (const platform::DsnAttribute* entry : unmapped) {
        const platform::DsnAttribute& attribute = *entry;
        // What Execute sends from the driver catalogue, and the driver itself, come back by
        // themselves.
        if (SameKey(attribute.key, "Driver")) continue;
        if (SameKey(attribute.key, "FIL") && attribute.value == fileType) continue;
        // unixODBC's setup library stores the database under this name too, for MDB Tools.
        if (SameKey(attribute.key, "Database") && attribute.value == creator.GetDatabaseFile())
            continue;
        if (IsPasswordKey(attribute.key)) {
            if (!attribute.value.empty())
                warnings.push_back("the password (PWD) is never written to a form file");
            continue;
        }
        unheld.push_back(OneLine(attribute.key));
    }
    if (creator.GetDatabaseFile().empty())
        throw CliError("the " + ScopeName(scope) + " DSN '" + name +
                       "' has no database file (DBQ): a form file that could never run is not "
                       "written");

    for (const std::string& warning : warnings)
        io.err << "dunmere export: warning: " << warning << '\n';
    if (!unheld.empty()) {
        io.err << "dunmere export: warning: no property holds ";
        for (std::size_t i = 0; i < unheld.size(); ++i) io.err << (i ? ", " : "") << unheld[i];
        io.err << ": left out of the file\n";
    }
    try {
        platform::vcl::SaveFormFile(
            file, creator,
            binary ? platform::vcl::TFormFormat::Binary : platform::vcl::TFormFormat::Text);
    } catch (const platform::vcl::EFilerError& error) {
        throw CliError(error.what());
    }
    io.out << "dunmere: wrote " << file << '\n';
    return kSuccess;
}

}  // namespace dunmere::cli
