#include "cli/CreatorOptions.h"

#include "output/CapturingMessages.h"
#include "cli/CliErrors.h"
#include "execution/Preconditions.h"

#include "output/StreamMessages.h"

#include <platform/Paths.h>
#include <platform/TextEncoding.h>

#include <CLI/CLI.hpp>

#include <filesystem>

namespace dunmere::cli {

using AccessDSNCreateUnit::TAccessDSNCreator;

namespace {

// An absolute path stays as given, byte for byte; any other is taken from the current folder
// by the system's rule (on Windows "\\data\\a.mdb" goes on the current drive, as "C:a.mdb" goes
// into that drive's current folder). The path goes to the file system through the code page,
// never as UTF-8, and comes back as ANSI text only when the code page holds every character
// of it: the current folder may hold one it has not. A path made absolute is normalised
// lexically.
std::string Absolute(const std::string& path, const char* option) {
    if (path.empty()) return path;
    const std::filesystem::path given = platform::AnsiToPath(path);
    std::error_code error;
    const std::filesystem::path absolute = platform::AbsolutePath(given, error);
    if (error)
        throw CliError(std::string(option) + ": '" + ShownLine(path) +
                       "': cannot be made absolute: " + error.message());
    const bool asGiven = platform::IsAbsolutePath(given);
    if (absolute.native().size() > platform::MaxPathLength())
        throw CliError(std::string(option) + ": '" + ShownLine(path) + "': the path is " +
                       std::to_string(absolute.native().size()) + " characters long" +
                       (asGiven ? "" : " once made absolute") + "; the system takes at most " +
                       std::to_string(platform::MaxPathLength()));
    if (asGiven) return path;
    // "./" and "sub/../" go, as the text reads: the file system is not asked.
    std::optional<std::string> ansi = platform::PathToAnsi(absolute.lexically_normal());
    if (!ansi)
        throw CliError(std::string(option) + ": '" + ShownLine(path) +
                       "': the current folder holds a character that the system's " +
                       platform::AnsiCodePageName() +
                       " cannot hold: give the path in full or change to another folder");
    return *ansi;
}

}  // namespace

void CreatorOptions::AddNameOption(CLI::App& app) {
    nameOption_ = app.add_option(
        "--name", name_,
        "the data source name (DSNNameOrAlias; at most " + std::to_string(kMaxDsnName) + " bytes)");
}

void CreatorOptions::AddPropertyOptions(CLI::App& app) {
    AddNameOption(app);
    descriptionOption_ = app.add_option("--description", description_,
                                        "the description (default \"New DSN Description\")");
    databaseOption_ = app.add_option("--database", database_, "the Access database file (DBQ)");
    workgroupOption_ = app.add_option("--workgroup", workgroup_,
                                      "the workgroup file, recorded as the DSN's SystemDB");
    dirOption_ = app.add_option(
        "--dir", dir_, "the working directory (DefaultDir; default the database's folder)");
    userOption_ = app.add_option("--user", user_, "the user name (UID; default Admin)");
    extendedAnsiSqlOption_ =
        app.add_option("--extended-ansi-sql", extendedAnsiSql_, "ExtendedAnsiSQL (default 0)");
    implicitCommitSyncOption_ =
        app.add_option("--implicit-commit-sync", implicitCommitSync_,
                       "ImplicitCommitSync, passed as given (default empty)");
    maxBufferSizeOption_ = app.add_option("--max-buffer-size", maxBufferSize_,
                                          "MaxBufferSize, a multiple of 512 (default 2048)");
    maxScanRowsOption_ = app.add_option("--max-scan-rows", maxScanRows_, "MaxScanRows (default 8)");
    pageTimeoutOption_ = app.add_option("--page-timeout", pageTimeout_, "PageTimeout (default 5)");
    // The --no- forms turn a flag off, as config needs for a DSN that has it on.
    readOnlyOption_ = app.add_flag("--read-only,!--no-read-only", readOnly_,
                                   "open the database read-only (--no-read-only: read and write)");
    exclusiveOption_ = app.add_flag("--exclusive,!--no-exclusive", exclusive_,
                                    "open the database exclusively (--no-exclusive: shared)");
    safeTransactionsOption_ =
        app.add_option("--safe-transactions", safeTransactions_, "SafeTransactions (default 0)");
    threadsOption_ = app.add_option("--threads", threads_, "Threads (default 3)");
    userCommitSyncOption_ =
        app.add_option("--user-commit-sync", userCommitSync_, "UserCommitSync (default yes)")
            ->check(CLI::IsMember({"yes", "no"}, CLI::ignore_case));
    // Not in the help: taken only to say what to use instead.
    passwordOption_ = app.add_option("--password", password_)->group("");
}

bool CreatorOptions::Given(const CLI::Option* option) {
    return option != nullptr && option->count() > 0;
}

std::vector<std::string> CreatorOptions::NamedKeys() const {
    const std::pair<const CLI::Option*, const char*> keys[] = {
        {descriptionOption_, "Description"},
        {databaseOption_, "DBQ"},
        {dirOption_, "DefaultDir"},
        {userOption_, "UID"},
        {extendedAnsiSqlOption_, "ExtendedAnsiSQL"},
        {implicitCommitSyncOption_, "ImplicitCommitSync"},
        {maxBufferSizeOption_, "MaxBufferSize"},
        {maxScanRowsOption_, "MaxScanRows"},
        {pageTimeoutOption_, "PageTimeout"},
        {readOnlyOption_, "ReadOnly"},
        {exclusiveOption_, "Exclusive"},
        {safeTransactionsOption_, "SafeTransactions"},
        {threadsOption_, "Threads"},
        {userCommitSyncOption_, "UserCommitSync"}};
    std::vector<std::string> named;
    for (const auto& [option, key] : keys)
        if (Given(option)) named.emplace_back(key);
    return named;
}

void CreatorOptions::ApplyTo(TAccessDSNCreator& creator) const {
    if (Given(nameOption_)) creator.SetDSNNameOrAlias(name_);
    if (Given(descriptionOption_)) creator.SetDSNUserDescription(description_);
    if (Given(databaseOption_)) creator.SetDatabaseFile(Absolute(database_, "--database"));
    if (Given(userOption_)) creator.SetUserID(user_);
    if (Given(workgroupOption_)) creator.SetWorkGroupFile(Absolute(workgroup_, "--workgroup"));
    if (Given(dirOption_)) creator.SetWorkingDir(Absolute(dir_, "--dir"));
    if (Given(extendedAnsiSqlOption_)) creator.optExtendedAnsiSQL = extendedAnsiSql_;
    if (Given(implicitCommitSyncOption_)) creator.optImplitCommitSync = implicitCommitSync_;
    if (Given(maxBufferSizeOption_)) {
        // The component's rule decides: a value it resets would otherwise go out silently as
        // 2048. Its notice speaks of resetting, which the command does not do: it stops.
        CapturingMessages notices;
        creator.SetMaxBufferSizeWith(maxBufferSize_, notices);
        if (!notices.Texts().empty())
            throw CliError("--max-buffer-size " + std::to_string(maxBufferSize_) +
                           ": the value must be a multiple of 512; nothing was done");
    }
    if (Given(maxScanRowsOption_)) creator.optMaxScanRows = maxScanRows_;
    if (Given(pageTimeoutOption_)) creator.optPageTimeout = pageTimeout_;
    if (Given(readOnlyOption_)) creator.optDSNReadOnly = readOnly_;
    if (Given(exclusiveOption_)) creator.optExclusive = exclusive_;
    if (Given(safeTransactionsOption_)) creator.optSafeTransactions = safeTransactions_;
    if (Given(threadsOption_)) creator.optThreads = threads_;
    if (Given(userCommitSyncOption_))
        creator.optUserCommitSync = CLI::detail::to_lower(userCommitSync_) == "yes";
}

}  // namespace dunmere::cli
