#include "tools/kelform/loghost.h"

#include <algorithm>

#include "tools/kelform/variablelist.h"

namespace kelvor::kelform {

void logline(LogHost& host, const std::string& text) {
    host.progressopen = false;
    host.lineopen = false;
    host.appendline(text);
    host.processevents();
}

void logprogress(LogHost& host, const std::string& marks) {
    logtext(host, marks);
    host.progressopen = true;
}

void logtext(LogHost& host, const std::string& text) {
    host.appendtext(text);
    if (!text.empty()) host.lineopen = text.back() != '\n';
    host.processevents();
}

void logownline(LogHost& host, const std::string& text) {
    if (host.lineopen) logline(host, "");
    logline(host, text);
}

namespace {

void listvariables(LogHost& host, const std::string& variablelist) {
    if (variablelist.find(kVariableNameMark) == std::string::npos) {
        if (!variablelist.empty()) logline(host, variablelist);
        return;
    }
    // One entry per line between the heading and a closing line of one blank.
    logline(host, "Current variable assignments:");
    for (const VariableEntry& entry : variableentries(variablelist)) logline(host, entry.name + " = " + entry.value);
    logline(host, " ");
}

}  // namespace

void errorreport(LogHost& host, const std::string& variablelist, const ErrorReport& report) {
    // The report begins a line of its own, in the log and on the console.
    if (host.progressopen || host.lineopen) logline(host, "");
    host.errorbegin();
    listvariables(host, variablelist);

    logtext(host, "(Kelform:) " + report.message);
    if (report.programline > 0)
        logline(host, "  (in line " + std::to_string(report.programline) + " of the keyword file, record " +
                          std::to_string(report.linenumber) + " of the $Input file)");
    else if (report.linenumber > 0)
        logline(host, "  (in line " + std::to_string(report.linenumber) + ")");
    else
        logline(host, " ");

    if (!report.lineinerror.empty()) {
        if (report.column < 1) {
            logtext(host, "in: ");
        } else {
            // A column far beyond the text would only push the marker off the
            // screen (and a huge one would exhaust memory): it stands just after the text.
            const std::size_t limit = report.lineinerror.size() + 1;
            const std::size_t column = std::min(static_cast<std::size_t>(report.column), limit);
            logline(host, std::string(column - 1, ' ') + "v");
        }
        logline(host, report.lineinerror);
    }
    if (!report.lastkeyword.empty() && report.lastkeyword != report.lineinerror)
        logline(host, "Last keyword line: " + report.lastkeyword);
    if (!report.lastdata.empty() && report.lastdata != report.lineinerror)
        logline(host, "   Last data line: " + report.lastdata);
    host.errorend();
}

}  // namespace kelvor::kelform
