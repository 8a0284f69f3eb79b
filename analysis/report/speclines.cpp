#include "analysis/report/speclines.h"

#include <exception>

#include "analysis/state/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"
#include "analysis/core/reportlines.h"
#include "analysis/report/labelslisting.h"
#include "analysis/report/speclisting.h"

namespace kelvor {

void specfileline(Analysis& a, int n, const std::string& line) {
    if (a.report.screenmode != 0)
        reportline(a, line);
    else
        printline(a, n, line);
}

void specfilelines(Analysis& a, int n, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        specfileline(a, n, line);
        if (stopping(a)) return;
    }
}

void specificationlisting(Analysis& a) {
    try {
        const SpecListing listing = speclistinglines(a.settings, a.arrays, a.spec, a.run);
        specfilelines(a, kAnchorFile, listing.head);
        if (stopping(a)) return;
        RunReport report(a);
        commentlines(report, a.spec.commentlist);  // Table 1's comments go to the report
        if (stopping(a)) return;
        specfilelines(a, kAnchorFile, listing.upper);
        if (stopping(a)) return;
        esubtotalslines(a, 1010);
        if (stopping(a)) return;
        specfilelines(a, kAnchorFile, listing.lower);
    } catch (const std::exception& x) {
        internalerror(a, traptext("specificationlisting", 0, 0, x.what()));
    }
}

void labelslisting(Analysis& a, const std::string& option) {
    try {
        specfilelines(a, kAnchorFile, labelslines(a.arrays, a.estim.subsets, a.settings, a.labels, option));
    } catch (const std::exception& x) {
        internalerror(a, traptext("labelslisting", 0, 0, x.what()));
    }
}

void esubtotalslines(Analysis& a, std::int32_t destination) {
    for (const std::string& line : esubtotalsblock(a.arrays, a.labels)) {
        try {
            if (destination == 1010)
                specfileline(a, kAnchorFile, line);
            else
                reportline(a, line);
        } catch (const std::exception& x) {
            // The block goes on with its next line.
            internalerror(a, traptext("esubtotalslines", 0, 0, x.what()));
        }
        if (stopping(a)) return;
    }
}

std::string withouttrailingcommas(const std::string& line) {
    const std::size_t end = line.find_last_not_of(" ,");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

std::string withoutblank(const std::string& text) {
    return !text.empty() && text[0] == ' ' ? text.substr(1) : text;
}

}  // namespace kelvor
