#include "commands/StoredAttributes.h"

#include "output/CapturingMessages.h"
#include "output/StreamMessages.h"

#include <platform/DsnDatabase.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <optional>

namespace dunmere::cli {

using AccessDSNCreateUnit::TAccessDSNCreator;

bool SameAttributeKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

namespace {

std::optional<int32_t> WholeNumber(const std::string& text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

class Mapping {
public:
    Mapping(TAccessDSNCreator& creator, std::string database, std::vector<std::string>& warnings)
        : creator_(creator), database_(std::move(database)), warnings_(warnings) {}

    // False when no property holds the key.
    bool Apply(const platform::DsnAttribute& attribute) {
        const std::string& key = attribute.key;
        const std::string& value = attribute.value;
        TAccessDSNCreator& c = creator_;
        // Both keys hold the one database file, by the rule of DsnDatabase.h.
        if (platform::IsDsnDatabaseKey(key, SameAttributeKey))
            return c.SetDatabaseFile(database_), true;
        const std::pair<const char*, std::function<void()>> texts[] = {
            {"DefaultDir", [&] { c.SetWorkingDir(value); }},
            {"Description", [&] { c.SetDSNUserDescription(value); }},
            {"UID", [&] { c.SetUserID(value); }},
            {"SystemDB", [&] { c.SetWorkGroupFile(value); }},
            {"ImplicitCommitSync", [&] { c.optImplitCommitSync = value; }},
        };
        for (const auto& [name, assign] : texts)
            if (SameAttributeKey(key, name)) return assign(), true;
        const std::pair<const char*, int32_t*> numbers[] = {
            {"ExtendedAnsiSQL", &c.optExtendedAnsiSQL},
            {"MaxScanRows", &c.optMaxScanRows},
            {"PageTimeout", &c.optPageTimeout},
            {"SafeTransactions", &c.optSafeTransactions},
            {"Threads", &c.optThreads}};
        for (const auto& [name, field] : numbers)
            if (SameAttributeKey(key, name))
                return Number(key, value, [target = field](int32_t n) { *target = n; }), true;
        if (SameAttributeKey(key, "MaxBufferSize")) {
            Number(key, value, [&](int32_t n) { BufferSize(n); });
            return true;
        }
        const std::pair<const char*, bool*> flags[] = {{"ReadOnly", &c.optDSNReadOnly},
                                                       {"Exclusive", &c.optExclusive}};
        for (const auto& [name, field] : flags)
            if (SameAttributeKey(key, name)) return Flag(key, value, "1", "0", *field), true;
        if (SameAttributeKey(key, "UserCommitSync"))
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
                                " is not a whole number: the property keeps its value");
    }

    void Flag(const std::string& key, const std::string& value, const char* on, const char* off,
              bool& field) {
        if (SameAttributeKey(value, on))
            field = true;
        else if (SameAttributeKey(value, off))
            field = false;
        else
            warnings_.push_back(key + "=" + OneLine(value) + " is neither " + on + " nor " + off +
                                ": the property keeps its value");
    }

    // Through the component's own rule: a size it refuses is told, and it keeps 2048.
    void BufferSize(int32_t size) {
        CapturingMessages notices;
        creator_.SetMaxBufferSizeWith(size, notices);
        if (!notices.Texts().empty())
            warnings_.push_back("MaxBufferSize=" + std::to_string(size) + ": " +
                                OneLine(notices.Texts().front()));
    }

    TAccessDSNCreator& creator_;
    std::string database_;
    std::vector<std::string>& warnings_;
};

}  // namespace

std::vector<const platform::DsnAttribute*> ApplyStoredAttributes(
    TAccessDSNCreator& creator, const std::vector<platform::DsnAttribute>& attributes,
    std::vector<std::string>& warnings) {
    Mapping mapping(creator, platform::FindDsnDatabase(attributes, SameAttributeKey).File(),
                    warnings);
    std::vector<const platform::DsnAttribute*> unmapped;
    for (const platform::DsnAttribute& attribute : attributes)
        if (!mapping.Apply(attribute)) unmapped.push_back(&attribute);
    return unmapped;
}

}  // namespace dunmere::cli

namespace dunmere::cli {

std::string DatabaseDisagreement(const std::vector<platform::DsnAttribute>& attributes) {
    const platform::DsnDatabase database = platform::FindDsnDatabase(attributes, SameAttributeKey);
    if (!database.Disagree()) return {};
    return "the DSN's DBQ names '" + OneLine(*database.dbq) + "' and its Database '" +
           OneLine(*database.database) +
           "': dunmere takes DBQ's, MDB Tools' driver opens Database's";
}

}  // namespace dunmere::cli
