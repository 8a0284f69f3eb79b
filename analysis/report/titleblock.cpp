/*
 * Writes a sub-table's title block line by line, after leaving the heading in the report state so
 * that it stands even if a write fails.
 */
#include "analysis/report/titleblock.h"

#include <exception>

#include "analysis/core/errorreporter.h"
#include "analysis/core/reportsink.h"
#include "analysis/state/reportstate.h"

namespace kelvor {

void titleblock(ReportSink& report, const std::string& title, ReportState& state, const std::string& head) {
    state.tablehead = head;
    try {
        report.line("");
        // The title stays in `outputline`, where a failure's message finds its place.
        if (!title.empty() && title[0] == '^')
            state.outputline = "\f" + title.substr(1);
        else
            state.outputline = title;
        report.line(state.outputline);
        report.line(state.tablehead + ".");
        report.line("");
    } catch (const std::exception& e) {
        // A standard exception ends the block where it is and is reported here, not passed to the
        // caller.
        report.internalerror(internalerrortext("tabletitle", 0, 0, e.what()));
    }
}

}  // namespace kelvor
