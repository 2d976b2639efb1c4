#include "DsnRequest.h"

#include <IniText.h>
#include <platform/DsnDatabase.h>
#include <platform/OdbcNames.h>

#include <odbcinst.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace drivers::access {

namespace {

using platform::unixodbc::IniTrim;
using platform::unixodbc::kMaxIniLine;
using platform::unixodbc::SameIniName;
using platform::unixodbc::ShownText;

std::string_view TrimBlanks(std::string_view text) { return IniTrim(text); }

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool HoldsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Why a DSN name cannot be used, or empty when it can.
std::string DsnNameFault(const std::string& name) {
    constexpr std::string_view kReserved = "[]{}(),;?*=!@\\";
    if (name.empty()) return "is empty";
    if (name.find_first_of(kReserved) != std::string::npos)
        return "holds one of the characters ODBC reserves: [ ] { } ( ) , ; ? * = ! @ \\";
    if (HoldsControlCharacter(name)) return "holds a control character";
    // unixODBC trims a section name when it writes it, not when it looks one up: a name
    // with blanks around it would be written as another DSN's name.
    if (TrimBlanks(name) != name) return "begins or ends with a blank";
    if (platform::IsDataSourceIndexName(name))
        return "is the name of unixODBC's list of DSN names, [ODBC Data Sources]";
    // unixODBC's own rule; it also limits the length, as its driver manager does.
    if (!SQLValidDSN(name.c_str())) return "is not a valid data source name for unixODBC";
    return {};
}

std::string Shown(std::string_view text) { return ShownText(text); }

bool Fail(RequestError& error, uint32_t code, std::string message) {
    error.code = code;
    error.message = std::move(message);
    return false;
}

}  // namespace

bool ReadDsnRequest(unsigned request, const char* driver, const char* attributes,
                    DsnRequest& out, RequestError& error) {
    out = DsnRequest{};
    switch (request) {
        case ODBC_ADD_DSN: out.action = DsnAction::Add; break;
        case ODBC_CONFIG_DSN: out.action = DsnAction::Configure; break;
        case ODBC_REMOVE_DSN: out.action = DsnAction::Remove; break;
        case ODBC_REMOVE_DEFAULT_DSN:
            out.action = DsnAction::Remove;
            out.removeDefault = true;
            break;
        case ODBC_ADD_SYS_DSN: out.action = DsnAction::Add; out.forceSystemMode = true; break;
        case ODBC_CONFIG_SYS_DSN: out.action = DsnAction::Configure; out.forceSystemMode = true; break;
        case ODBC_REMOVE_SYS_DSN: out.action = DsnAction::Remove; out.forceSystemMode = true; break;
        default:
            return Fail(error, ODBC_ERROR_INVALID_REQUEST_TYPE,
                        "unknown request " + std::to_string(request) +
                            " (expected 1 to 7: add, configure or remove a DSN)");
    }

    out.driver = driver != nullptr ? driver : "";
    if (out.action == DsnAction::Add) {
        // The description becomes the DSN's Driver value.
        if (TrimBlanks(out.driver).empty())
            return Fail(error, ODBC_ERROR_INVALID_NAME, "no driver description given");
        if (HoldsLineBreak(out.driver))
            return Fail(error, ODBC_ERROR_INVALID_NAME,
                        "the driver description holds a line break");
        if (std::string_view("Driver=").size() + out.driver.size() > kMaxIniLine)
            return Fail(error, ODBC_ERROR_INVALID_NAME, "the driver description is too long");
    }

    bool haveDsn = false;
    std::vector<KeyValue> pairs;
    for (const char* p = attributes; p != nullptr && *p != '\0';) {
        std::string_view pair(p);
        p += pair.size() + 1;
        std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            return Fail(error, ODBC_ERROR_INVALID_KEYWORD_VALUE,
                        "attribute \"" + Shown(pair) + "\" has no \"=\"");
        KeyValue kv{std::string(pair.substr(0, equals)), std::string(pair.substr(equals + 1))};
        // A line break would start a line of its own in the INI file, such as a new
        // section header; so would a key that begins with "[". An empty key would end
        // unixODBC's list of the section's keys early.
        if (HoldsLineBreak(kv.key) || HoldsLineBreak(kv.value))
            return Fail(error, ODBC_ERROR_INVALID_KEYWORD_VALUE,
                        "attribute \"" + Shown(kv.key) + "\" holds a line break (CR or LF)");
        std::string_view key = TrimBlanks(kv.key);
        if (key.empty())
            return Fail(error, ODBC_ERROR_INVALID_KEYWORD_VALUE,
                        "attribute with an empty key (\"=" + Shown(kv.value) + "\")");
        if (key.front() == '[')
            return Fail(error, ODBC_ERROR_INVALID_KEYWORD_VALUE,
                        "attribute key \"" + Shown(kv.key) + "\" begins with \"[\"");
        // unixODBC takes such a line for a comment and does not keep the key.
        if (key.front() == ';' || key.front() == '#')
            return Fail(error, ODBC_ERROR_INVALID_KEYWORD_VALUE,
                        "attribute key \"" + Shown(kv.key) + "\" begins with a comment sign");
        if (SameIniName(TrimBlanks(kv.key), "DSN")) {
            // The first DSN pair names the section; a later one is not written either.
            if (!haveDsn) out.dsn = kv.value;
            haveDsn = true;
            continue;
        }
        kv.key = std::string(key);
        pairs.push_back(std::move(kv));
    }
    if (out.removeDefault) {
        // The driver's default data source, whatever name the list carries.
        out.dsn = kDefaultDsn;
        return true;
    }
    if (!haveDsn)
        return Fail(error, ODBC_ERROR_INVALID_KEYWORD_VALUE,
                    "the attribute list has no DSN= pair");
    if (std::string fault = DsnNameFault(out.dsn); !fault.empty())
        return Fail(error, ODBC_ERROR_INVALID_KEYWORD_VALUE,
                    "DSN name \"" + Shown(out.dsn) + "\" " + fault);

    if (out.action == DsnAction::Remove) return true;
    // The database the request names, by the rule every reader of a DSN keeps (DBQ, else
    // Database; the last pair of a key counts, as for every key), goes into both keys where
    // the first of them stood: MDB Tools' driver reads Database, the installer's callers DBQ.
    std::optional<std::size_t> databaseAt;
    std::optional<std::string> dbq, database;
    for (KeyValue& kv : pairs) {
        // The DSN's Driver stays the driver description the add writes, and a
        // password is given when connecting: it is not kept in clear text in the file.
        if (SameIniName(kv.key, "Driver") || SameIniName(kv.key, "PWD")) continue;
        if (platform::IsDsnDatabaseKey(kv.key, SameIniName)) {
            if (!databaseAt) databaseAt = out.writes.size();
            (SameIniName(kv.key, platform::kDbqKey) ? dbq : database) = std::move(kv.value);
            continue;
        }
        out.writes.push_back(std::move(kv));
    }
    if (databaseAt) {
        const std::string file = platform::DsnDatabase{dbq, database}.File();
        auto at = out.writes.begin() + static_cast<std::ptrdiff_t>(*databaseAt);
        out.writes.insert(at, {{platform::kDbqKey, file}, {platform::kDatabaseKey, file}});
    }
    for (const KeyValue& kv : out.writes) {
        // unixODBC would drop the blanks around a value: what it kept would differ from
        // what was asked for (a path with a blank at its end names another file).
        if (TrimBlanks(kv.value) != kv.value)
            return Fail(error, ODBC_ERROR_INVALID_KEYWORD_VALUE,
                        "the value of attribute \"" + Shown(kv.key) +
                            "\" begins or ends with a blank, which unixODBC would drop");
        if (kv.key.size() + 1 + kv.value.size() > kMaxIniLine)
            return Fail(error, ODBC_ERROR_INVALID_KEYWORD_VALUE,
                        "attribute \"" + Shown(kv.key) +
                            "\" is too long: key=value may take at most " +
                            std::to_string(kMaxIniLine) + " characters in unixODBC's INI files");
    }
    return true;
}

}  // namespace drivers::access
