/*
 * Puts a line into the report's form and writes it, handing a failure back as false instead of
 * raising it. True does not prove that anything was written: a switched-off report, a stop or an
 * empty reportfilename gives it too, so that callers raise a write failure just for a real one.
 */
#include "analysis/core/reporttext.h"

#include "analysis/core/boxcodes.h"
#include "analysis/core/screenlines.h"
#include "analysis/state/analysis.h"
#include "common/textutil.h"

namespace kelvor {

bool writereport(Analysis& a, const std::string& line) {
    ReportState& r = a.report;
    // Each line reaches the system at once, so the report is complete on disk
    // whenever the run stops.
    return r.reportfilename.empty() || r.outputfiles.write(1, line + "\r\n", true);
}

bool putreportline(Analysis& a, const std::string& line) {
    ReportState& r = a.report;
    if (r.reporton == "N" || stopping(a)) return true;
    std::string copy = line;
    // Runs first, while the box codes are still in their original form.
    if (a.settings.boxshow != YesNo::yes) boxblank(copy);
    if (r.screenmode != 0) {
        boxascii(copy);
        if (!stopping(a)) screenline(a, copy);
        return true;
    }
    const TextForm format = a.settings.tableformat;
    if (format == TextForm::ascii) {
        boxascii(copy);
        return stopping(a) || writereport(a, rtrimblanks(copy));
    } else if (format == TextForm::web) {
        const std::string html = boxhtml(copy, r.htmlstarted, a.settings.webpagefonts, a.settings.webpagebold);
        return stopping(a) || writereport(a, html);
    } else {
        boxcodepage(copy);
        return stopping(a) || writereport(a, copy);
    }
}

}  // namespace kelvor
