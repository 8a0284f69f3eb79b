#include "analysis/report/speclines.h"

#include "analysis/state/analysis.h"
#include "analysis/core/files.h"
#include "analysis/core/reportlines.h"

namespace kelvor {

void specfileline(Analysis& a, int n, const std::string& line) {
    if (a.report.screenmode != 0)
        reportline(a, line);
    else
        printline(a, n, line);
}

std::string withouttrailingcommas(const std::string& line) {
    const std::size_t end = line.find_last_not_of(" ,");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

std::string withoutblank(const std::string& text) {
    return !text.empty() && text[0] == ' ' ? text.substr(1) : text;
}

}  // namespace kelvor
