#include "output/OperationReport.h"

#include "output/Reports.h"

#include <sstream>

namespace dunmere::cli {

bool CommandReport::Result() const {
    if (!error.empty()) return false;
    for (const OperationReport& operation : operations)
        if (!operation.result) return false;
    return true;
}

bool CommandReport::Changed() const {
    for (const OperationReport& operation : operations)
        if (operation.changed) return true;
    return false;
}

std::string CommandReport::FirstError() const {
    for (const OperationReport& operation : operations)
        if (!operation.result) return operation.error;
    return error;
}

std::vector<platform::DsnAttribute> Shown(const std::vector<platform::DsnAttribute>& attributes) {
    std::vector<platform::DsnAttribute> shown;
    shown.reserve(attributes.size());
    for (const platform::DsnAttribute& attribute : attributes)
        shown.push_back({attribute.key, ShownValue(attribute.key, attribute.value)});
    return shown;
}

int DetailedStatus(int status, const CommandReport& report) {
    if (status != 0) return status;
    return report.Changed() ? 3 : 0;
}

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace dunmere::cli
