#include "analysis/core/reportfile.h"

#include <exception>

#include "analysis/state/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/reporttext.h"
#include "analysis/core/screenlines.h"

namespace kelvor {

void reportline(Analysis& a, const std::string& line) {
    if (!putreportline(a, line)) writefailure(a, 1);
}

void appendreport(Analysis& a, const std::string& line) {
    if (!writereport(a, line)) writefailure(a, 1);
}

void warnline(Analysis& a, const std::string& text) {
    redline(a, text);
    ReportState& r = a.report;
    if (r.messagesout) {
        if (!r.reportfilename.empty()) reportline(a, text);
    } else {
        r.messages.push_back(text);
    }
}

void tabletitle(Analysis& a) {
    try {
        reportline(a, "");
        const std::string& title = a.settings.title;
        if (!title.empty() && title[0] == '^')
            a.report.outputline = "\f" + title.substr(1);
        else
            a.report.outputline = title;
        reportline(a, a.report.outputline);
        reportline(a, a.report.tablehead + ".");
        reportline(a, "");
    } catch (const std::exception& e) {
        internalerror(a, traptext("tabletitle", 0, 0, e.what()));
    }
}

void tableheading(Analysis& a) {
    showline(a, a.report.tablehead);
    tabletitle(a);
}

void writeheldmessages(Analysis& a) {
    ReportState& r = a.report;
    r.messagesout = true;
    if (r.messages.size() > 1) {
        std::vector<std::string> held;
        held.swap(r.messages);
        r.messages.assign(1, std::string());
        reportline(a, " Messages:");
        for (std::size_t i = 1; i < held.size() && !stopping(a); ++i) reportline(a, held[i]);
        reportline(a, "");
    }
}

void RunReport::line(const std::string& line) { reportline(a_, line); }
void RunReport::show(const std::string& line) { showline(a_, line); }
void RunReport::red(const std::string& line) { redline(a_, line); }
void RunReport::warn(const std::string& line) { warnline(a_, line); }
void RunReport::heading(const std::string& head) {
    a_.report.tablehead = head;
    tableheading(a_);
}
bool RunReport::stopping() const { return kelvor::stopping(a_); }

}  // namespace kelvor
