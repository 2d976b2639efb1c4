// --diff as text: a DSN's stored pairs before and after, in the layout of a unified diff.

#include "output/OperationReport.h"

#include "output/StreamMessages.h"

#include <algorithm>

namespace dunmere::cli {

namespace {

std::vector<std::string> PairLines(
    const std::optional<std::vector<platform::DsnAttribute>>& attributes) {
    std::vector<std::string> lines;
    if (!attributes) return lines;
    for (const platform::DsnAttribute& pair : Shown(*attributes))
        lines.push_back(ShownLine(pair.key) + "=" + ShownLine(pair.value));
    return lines;
}

}  // namespace

void WriteDiffText(std::ostream& out, const OperationReport& operation) {
    const std::string subject =
        operation.scope + " DSN '" + OneLine(operation.dsn.value_or(std::string())) + "'";
    out << "--- " << subject << " (before)" << '\n' << "+++ " << subject << " (after)" << '\n';
    const std::vector<std::string> a = PairLines(operation.before);
    const std::vector<std::string> b = PairLines(operation.after);
    // The longest common run of lines, by the table of its lengths from each end: a DSN holds
    // a few dozen pairs at most.
    std::vector<std::vector<std::size_t>> common(a.size() + 1,
                                                 std::vector<std::size_t>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            out << ' ' << a[i++] << '\n';
            ++j;
        } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
            out << '-' << a[i++] << '\n';
        } else {
            out << '+' << b[j++] << '\n';
        }
    }
}

}  // namespace dunmere::cli
