// Any file and any change: a change the store refuses leaves the text as it was; one it
// makes reads back as made (by the store and by unixODBC's API), changes no other section,
// and keeps every byte before the section it changed.
//
// Input: the file, then a separator byte 0x00 0xFF, then the operation (one byte), the
// section, key and value, separated by 0xFF.

#include "UnixOdbcOracle.h"

#include <platform/linux/IniDocument.h>
#include <platform/linux/IniText.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::unixodbc::IniDocument;
using platform::unixodbc::IniEntry;
using platform::unixodbc::SameIniName;

unixodbctest::UnixOdbcOracle& Oracle() {
    static unixodbctest::UnixOdbcOracle oracle;
    return oracle;
}

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "write fault: %s\n", what.c_str());
    std::abort();
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

bool SameEntries(const std::vector<IniEntry>& a, const std::vector<IniEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].value != b[i].value) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('\x01') != std::string::npos || size > 20000) return -1;
    std::size_t split = input.find(std::string("\0\xFF", 2));
    if (split == std::string::npos || split + 3 > input.size()) return -1;
    const std::string file = input.substr(0, split);
    const char operation = input[split + 2];
    std::vector<std::string> args = Split(input.substr(split + 3), '\xFF');
    args.resize(std::max<std::size_t>(args.size(), 3));
    const std::string& section = args[0];
    const std::string& key = args[1];
    const std::string& value = args[2];

    const IniDocument before(file);
    IniDocument after = before;
    try {
        switch (operation % 3) {
            case 0: after.SetValue(section, key, value); break;
            case 1: after.ReplaceSection(section, {{key, value}, {"Driver", "X"}}); break;
            case 2: after.RemoveSection(section); break;
        }
    } catch (const platform::unixodbc::IniChangeRefused&) {
        if (after.Text() != file) Finding("a refused change altered the text");
        return 0;
    }
    const IniDocument reread(after.Text());
    // The changed document reads as a fresh reading of its text does.
    if (reread.Sections() != after.Sections() || reread.Readable() != after.Readable())
        Finding("the changed document and its text disagree on the sections");
    for (const std::string& name : reread.Sections())
        if (!SameEntries(reread.Entries(name), after.Entries(name)))
            Finding("the changed document and its text disagree on [" + name + "]");
    switch (operation % 3) {
        case 0:
            if (reread.Value(section, key) != value) Finding("a set value does not read back");
            break;
        case 1:
            if (!SameEntries(reread.Entries(section), {{key, value}, {"Driver", "X"}}))
                Finding("a replaced section does not read back");
            break;
        case 2:
            if (reread.HasSection(section)) Finding("a removed section is still there");
            break;
    }
    for (const std::string& other : before.Sections())
        if (!SameIniName(other, section) && !SameEntries(before.Entries(other), reread.Entries(other)))
            Finding("section [" + other + "] changed");
    // Before the first section of that name nothing changes (for a new section: nothing
    // of the file but a line end at its end).
    std::size_t keep = before.SectionOffset(section).value_or(file.size());
    if (keep == file.size() && !file.empty() && file.back() != '\n') --keep;
    // A removed section that ended the file takes the one blank line before it, which an
    // added section puts there.
    if (operation % 3 == 2 && after.Text().size() < keep) {
        const std::size_t at = after.Text().size();
        const std::string taken = file.substr(at, keep - at);
        if (taken.empty() || taken.back() != '\n' || taken.find('\n') + 1 != taken.size() ||
            !platform::unixodbc::IniTrim(taken).empty())
            Finding("more than a blank line before the removed section went");
        keep = at;
    }
    if (after.Text().compare(0, keep, file, 0, keep) != 0) Finding("bytes before the section changed");

    // unixODBC reads the change as the store does. It takes an empty section name for "any
    // section" in a lookup: such a name is not compared.
    if (operation % 3 == 0 && !section.empty()) {
        unixodbctest::UnixOdbcOracle& oracle = Oracle();
        oracle.Write(after.Text());
        if (oracle.Value(section, key) != value) Finding("unixODBC does not read the set value back");
    }
    return 0;
}
