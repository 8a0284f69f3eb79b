/*
 * Turns a table line into the form the report wants and writes it to output file 1 or, in screen
 * mode, to the screen. Box codes are blanked or converted in a copy; reportline then passes the
 * result to appendreport, where a failed write goes to writefailure. Titles and held warnings are
 * built on reportline, so they share its checks for reporton and a stop. The file must be opened
 * with openreport first, as appendreport drops lines while reportfilename is empty.
 */
#include "analysis/core/reportlines.h"

#include <exception>

#include "analysis/state/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"

namespace kelvor {

void reportline(Analysis& a, const std::string& line) {
    ReportState& r = a.report;
    if (r.reporton == "N" || stopping(a)) return;
    std::string copy = line;
    // Blanking comes before the conversions, while the box codes are still there to be found.
    if (a.settings.boxshow != "Y") boxblank(copy);
    if (r.screenmode != 0) {
        boxascii(copy);
        if (!stopping(a)) screenline(a, copy);
        return;
    }
    const std::string& format = a.settings.tableformat;
    if (format == "Y") {
        boxascii(copy);
        // Trailing blanks are trimmed for ASCII reports; the code page branch writes the line
        // without trimming.
        if (!stopping(a)) appendreport(a, rtrimblanks(copy));
    } else if (format == "W") {
        std::string html;
        boxhtml(a, copy, html);
        if (!stopping(a)) appendreport(a, html);
    } else {
        boxcodepage(copy);
        if (!stopping(a)) appendreport(a, copy);
    }
}

void appendreport(Analysis& a, const std::string& line) {
    ReportState& r = a.report;
    if (r.reportfilename.empty()) return;
    // Each line reaches the system at once, so the report is complete on disk
    // whenever the run stops.
    if (r.outputfiles.write(1, line + "\r\n", true)) return;
    writefailure(a, 1);
}

void boxhtml(Analysis& a, const std::string& line, std::string& html) {
    html = boxhtml(line, a.report.htmlstarted, a.settings.webpagefonts, a.settings.webpagebold);
}

void frameline(Analysis& a, const std::string& picture, const std::string& position,
               int tablecode, std::string& result) {
    result = frameline(picture, position, tablecode, a.settings.tableformat);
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
    // The heading goes to the screen here and to the report in tabletitle, both from tablehead, so
    // the caller must set it first.
    showline(a, a.report.tablehead);
    tabletitle(a);
}

void writeheldmessages(Analysis& a) {
    ReportState& r = a.report;
    // Set before any line goes out, so a warning raised from here on is not queued in the list
    // being emptied.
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

bool openreport(Analysis& a, const std::string& path) {
    opentablefile(a, path);
    // Success is read from reportfilename, which therefore has to be empty after a refused open.
    return !a.report.reportfilename.empty();
}

void closereport(Analysis& a) { closefile(a, 1); }

}  // namespace kelvor
