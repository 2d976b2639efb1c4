#pragma once
// The setup library's DSN files as its store would leave them after a run of requests,
// changed in memory only: a dry run's plan of the store's writes, which holds what CarryOut
// (DsnStore.h) would write, byte for byte. Its callers see the files through these words
// only, never through the store's document type.

#include "DsnRequest.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace drivers::access {

// A DSN's section as the plan holds it.
struct PlannedDsn {
    // Its keys in the file's order, as the attribute reader reads them: a key given twice
    // reads as its first value.
    std::vector<KeyValue> keys;
    std::optional<std::string> text;  // the section's own lines
};

class DsnFilePlan {
public:
    DsnFilePlan();
    ~DsnFilePlan();
    DsnFilePlan(const DsnFilePlan&) = delete;
    DsnFilePlan& operator=(const DsnFilePlan&) = delete;

    // Each of these reads file as the store reads it the first time it is asked for (a file
    // that is not there reads as empty), and throws where it cannot be read.

    // The DSN's section of file; nothing where file has none (the list of DSNs is none).
    std::optional<PlannedDsn> Dsn(const std::string& file, const std::string& name);
    // Makes the request's change to file as CarryOut would: false, with error, where the
    // setup library refuses it, and the plan then stays as it was.
    bool Apply(const DsnRequest& request, const std::string& file, RequestError& error);
    // Sets key of the DSN's section of file, where file has that section, as a write of the
    // installer into the DSN's key would.
    void SetValue(const std::string& file, const std::string& dsn, const std::string& key,
                  const std::string& value);

private:
    struct Files;
    std::unique_ptr<Files> files_;
};

}  // namespace drivers::access
