/*
 * Draws the progress line of a long step and paces its dots by a millisecond clock. The state
 * lives in the run's report: progressstart sets it, progresstick reads and advances it, and
 * progressend clears the active flag so that the next tick opens a new line. All output goes
 * through colourtext, which can drop it when bars are off or the run is stopping.
 */
#include "analysis/core/progressline.h"

#include <chrono>
#include <exception>

#include "analysis/core/errorreporter.h"
#include "analysis/core/screenlines.h"
#include "analysis/core/specerrors.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// Milliseconds on a 32-bit counter that wraps; differences of two readings
// stay right across the wrap.
std::uint32_t systemticks() {
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}

std::uint32_t ticks(const Analysis& a) { return a.report.tickcount != nullptr ? a.report.tickcount() : systemticks(); }

}  // namespace

void progressstart(Analysis& a) {
    showmark(a, ">.");
    ReportState& r = a.report;
    r.progressactive = 1;
    // Counts the two characters of ">." towards the 80 that fill a line.
    r.progresscount = 2;
    r.progresstime = ticks(a);
}

void progresstick(Analysis& a, const std::int64_t& count) {
    ReportState& r = a.report;
    if (r.progressactive == 0) {
        progressstart(a);
        return;
    }
    // Unsigned subtraction survives the wrap: from 4294967000 to 5000 gives 5296, so a dot is due.
    std::uint32_t elapsed = ticks(a) - r.progresstime;
    if (elapsed <= 5000) return;
    a.host.pumpMessages();
    if (r.progresscount >= 80) {
        // This dot ends the full line, with the running count after it unless that is 0.
        colourline(a, count != 0 ? "." + numbertext(count) : std::string("."));
        r.progresscount = 0;
    } else {
        ++r.progresscount;
        showmark(a, ".");
    }
    r.progresstime = ticks(a);
}

void progressend(Analysis& a) {
    a.report.progressactive = 0;
    colourline(a, "<");
}

void colourtext(Analysis& a, const std::string& text, bool lineend) {
    try {
        // Comes before the iterationbars test, so the offer is made even when no bars are drawn.
        if (text.find_first_of("<>") != std::string::npos) a.host.offerFastForward();
        if (a.settings.iterationbars == YesNo::no) return;
        a.host.pumpMessages();
        // Pumping messages can bring in a close, so the stop is tested again before drawing.
        if (stopping(a)) return;
        if (a.report.screenmode == 0) {
            appendreportbox(a, text, nextcolour(a.report.lastcolour), false, lineend);
            if (stopping(a)) return;
        }
    } catch (const std::exception& e) {
        internalerror(a, internalerrortext("colourtext", 0, 0, e.what()));
    }
    showpendingerror(a);
}

void colourline(Analysis& a, const std::string& text) { colourtext(a, text, true); }

void showmark(Analysis& a, const std::string& mark) {
    colourtext(a, mark, false);
    a.run.progressdue = false;
}

}  // namespace kelvor
