#pragma once
// The options that map onto the component's properties. An option that is not given leaves
// the property at the value the component has after construction.

#include <component/AccessDSNCreateUnit.h>

#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace dunmere::cli {

class CreatorOptions {
public:
    // The data source name only (remove).
    void AddNameOption(CLI::App& app);
    // Every property option (add, config, save).
    void AddPropertyOptions(CLI::App& app);

    // Assigns the given options through the component's own setters. A value the component
    // refuses (a buffer size that is no multiple of 512) is a CliError with the component's text.
    // Relative --database, --workgroup and --dir are made absolute against the current
    // folder: a DSN is opened from anywhere.
    void ApplyTo(AccessDSNCreateUnit::TAccessDSNCreator& creator) const;

    // The attribute keys the given options set (DBQ for --database, ReadOnly for --read-only
    // and so on; PWD for a password read from standard input is the caller's to add).
    std::vector<std::string> NamedKeys() const;

    bool NameGiven() const { return Given(nameOption_); }
    const std::string& NameOf() const { return name_; }
    bool DatabaseGiven() const { return Given(databaseOption_); }
    bool DirGiven() const { return Given(dirOption_); }
    bool WorkgroupGiven() const { return Given(workgroupOption_); }
    // --password on the command line: refused, every user of the machine could read it.
    bool PasswordGiven() const { return Given(passwordOption_); }

private:
    static bool Given(const CLI::Option* option);

    std::string name_, description_, database_, workgroup_, dir_, user_;
    std::string implicitCommitSync_, userCommitSync_;
    int32_t extendedAnsiSql_ = 0, maxBufferSize_ = 0, maxScanRows_ = 0, pageTimeout_ = 0;
    int32_t safeTransactions_ = 0, threads_ = 0;
    bool readOnly_ = false, exclusive_ = false;

    CLI::Option* nameOption_ = nullptr;
    CLI::Option* descriptionOption_ = nullptr;
    CLI::Option* databaseOption_ = nullptr;
    CLI::Option* workgroupOption_ = nullptr;
    CLI::Option* dirOption_ = nullptr;
    CLI::Option* userOption_ = nullptr;
    CLI::Option* extendedAnsiSqlOption_ = nullptr;
    CLI::Option* implicitCommitSyncOption_ = nullptr;
    CLI::Option* maxBufferSizeOption_ = nullptr;
    CLI::Option* maxScanRowsOption_ = nullptr;
    CLI::Option* pageTimeoutOption_ = nullptr;
    CLI::Option* readOnlyOption_ = nullptr;
    CLI::Option* exclusiveOption_ = nullptr;
    CLI::Option* safeTransactionsOption_ = nullptr;
    CLI::Option* threadsOption_ = nullptr;
    CLI::Option* userCommitSyncOption_ = nullptr;
    CLI::Option* passwordOption_ = nullptr;
    std::string password_;
};

}  // namespace dunmere::cli
