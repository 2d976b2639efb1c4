// Any bytes as an INI file: the store must read exactly what unixODBC's own API reads
// (sections, each section's keys, their values), or a finding.

#include "UnixOdbcOracle.h"

#include <platform/linux/IniDocument.h>
#include <platform/linux/IniText.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <set>
#include <string>

namespace {

unixodbctest::UnixOdbcOracle& Oracle() {
    static unixodbctest::UnixOdbcOracle oracle;
    return oracle;
}

[[noreturn]] void Disagree(const std::string& what) {
    std::fprintf(stderr, "the store and unixODBC disagree: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // 0x01 marks the end of unixODBC's answers; larger lists than its buffer are not compared.
    if (text.find('\x01') != std::string::npos || size > 20000) return -1;
    using platform::unixodbc::IniDocument;
    IniDocument document(text);
    unixodbctest::UnixOdbcOracle& oracle = Oracle();
    oracle.Write(text);

    std::optional<std::vector<std::string>> sections = oracle.List(nullptr);
    if (sections.has_value() != document.Readable()) Disagree("whether the file is read at all");
    if (!sections) return 0;
    if (*sections != oracle.AsListed(document.Sections())) Disagree("the sections");
    std::set<std::string> names(sections->begin(), sections->end());
    // unixODBC reads the whole file for every answer: a few sections and values an input
    // keep the runs fast, and the corpus brings every kind of line into them.
    int reads = 0, lists = 0;
    for (const std::string& section : names) {
        if (++lists > 8) break;
        if (section.empty()) continue;  // unixODBC takes an empty section for the list of sections
        std::optional<std::vector<std::string>> keys = oracle.List(section.c_str());
        if (!keys || *keys != document.Keys(section)) Disagree("the keys of [" + section + "]");
        for (const std::string& key : std::set<std::string>(keys->begin(), keys->end())) {
            if (key.empty() || ++reads > 16) continue;
            if (oracle.Value(section, key) != document.Value(section, key))
                Disagree("the value of " + key + " in [" + section + "]");
        }
    }

    // The second reading: the text as the system file, appended to a user file as the driver
    // manager reads both when it opens a DSN.
    oracle.WriteBeside(text, "[UserOnly]\nu=1\n");
    std::vector<std::string> appended = {"UserOnly"};
    for (const std::string& name : document.AppendedSections())
        if (!platform::unixodbc::SameIniName(name, "UserOnly")) appended.push_back(name);
    std::optional<std::vector<std::string>> both = oracle.List(nullptr);
    if (!both || *both != oracle.AsListed(appended))
        Disagree("the sections appended to a user file");
    lists = 0;
    for (std::size_t i = 1; i < appended.size() && ++lists <= 8; ++i) {
        const std::string& section = appended[i];
        if (section.empty()) continue;
        std::optional<std::vector<platform::unixodbc::IniEntry>> entries =
            document.AppendedEntries(section);
        std::vector<std::string> keys;
        if (entries)
            for (const auto& entry : *entries) keys.push_back(entry.key);
        std::optional<std::vector<std::string>> listed = oracle.List(section.c_str());
        if (!listed || *listed != keys) Disagree("the appended keys of [" + section + "]");
    }
    return 0;
}
