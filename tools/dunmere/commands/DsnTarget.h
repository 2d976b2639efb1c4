#pragma once
// Whether the DSN that a configure or remove request names is there, and is the driver's;
// whether one that an add request would replace is the driver's.
//
// Drivers' setup libraries answer that each in their own way: unixODBC's Access setup
// refuses a missing DSN and another driver's, while a Windows setup may remove nothing and
// report success, or remove another driver's DSN. The command asks on its own before it
// sends such a request on Windows, and its dry runs ask the same on both platforms, so
// that a dry run and the real run agree.

#include <cstdint>
#include <string>

namespace dunmere::cli {

class RunDsnNames;

// Why a request (1 to 7) for the DSN dsn, sent to driver, would find no DSN of its own (a
// configure or remove) or another driver's DSN of that name (any request); empty otherwise.
// The request's verb ("configure", "remove") goes into the reason. In a dry run of a form,
// names tells what the run's earlier components would have added and removed by then.
std::string TargetDsnFault(int32_t request, const std::string& driver, const std::string& dsn,
                           RunDsnNames* names = nullptr);

// The DSN a request's attributes name ("KEY=value" pairs, each ended by a NUL); empty
// when they name none.
std::string DsnOfAttributes(const std::string& attributes);

}  // namespace dunmere::cli
