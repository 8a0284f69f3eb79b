/*
 * Sends a run's text either to the report through putreportline or to the screen through
 * appendreportbox, and decides for each route whether the run's state lets it through. Warnings
 * take both routes, and ReportState decides when: until writeheldmessages sets messagesout they
 * are queued in messages, afterwards they go straight to the report. A heading is kept in
 * tablehead, which title() reads, so it must be set before title() runs.
 */
#include "analysis/core/reportfile.h"

#include <exception>

#include "analysis/core/errorreporter.h"
#include "analysis/core/reporttext.h"
#include "analysis/core/screenlines.h"
#include "analysis/state/analysis.h"

namespace kelvor {

void RunReport::line(const std::string& line) {
    if (!putreportline(a_, line)) writefailure(a_, 1);
}

void RunReport::show(const std::string& line) {
    a_.host.pumpMessages();
    // Tested after the pump, because an event handler may have marked a stop meanwhile.
    if (kelvor::stopping(a_) || a_.report.screenmode != 0) return;
    std::string copy = line;
    screenline(a_, copy);
}

void RunReport::red(const std::string& line) {
    if (a_.report.screenmode != 0 || kelvor::stopping(a_)) {
        a_.host.pumpMessages();
        return;
    }
    appendreportbox(a_, line, kRed, true, true);
}

void RunReport::warn(const std::string& text) {
    red(text);
    ReportState& r = a_.report;
    if (r.messagesout) {
        if (!r.reportfilename.empty()) line(text);
    } else {
        r.messages.push_back(text);
    }
}

void RunReport::title() {
    try {
        line("");
        const std::string& title = a_.settings.title;
        if (!title.empty() && title[0] == '^')
            a_.report.outputline = "\f" + title.substr(1);
        else
            a_.report.outputline = title;
        line(a_.report.outputline);
        line(a_.report.tablehead + ".");
        line("");
    } catch (const std::exception& e) {
        // RunStop and RunFailure do not derive from std::exception, so they pass this catch
        // untouched.
        internalerror(internalerrortext("tabletitle", 0, 0, e.what()));
    }
}

void RunReport::heading(const std::string& head) {
    a_.report.tablehead = head;
    show(a_.report.tablehead);
    title();
}

bool RunReport::stopping() const { return kelvor::stopping(a_); }

void RunReport::textcolour(const std::string& text, std::uint32_t colour) {
    // Returns before the pump, so with the bars off this call does not let the window handle
    // events.
    if (a_.settings.iterationbars == YesNo::no) return;
    a_.host.pumpMessages();
    if (kelvor::stopping(a_) || a_.report.screenmode != 0) return;
    appendreportbox(a_, text, colour, false, false);
}

void RunReport::text(const std::string& text) { textcolour(text, kBlack); }

void writeheldmessages(ReportSink& report, ReportState& r) {
    r.messagesout = true;
    if (r.messages.size() > 1) {
        std::vector<std::string> held;
        held.swap(r.messages);
        // Slot 0 stays an empty filler, since held warnings count from 1.
        r.messages.assign(1, std::string());
        report.line(" Messages:");
        for (std::size_t i = 1; i < held.size() && !report.stopping(); ++i) report.line(held[i]);
        report.line("");
    }
}

}  // namespace kelvor
