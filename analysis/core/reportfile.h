#pragma once
// The report line: every table, message and status line of a run leaves
// through here, to the report file or, in screen mode, to the main window.
#include <string>

#include "analysis/core/errorreporter.h"
#include "analysis/core/reportsink.h"

namespace kelvor {

struct Analysis;

// One line to the report: nothing while `reporton` is "N" or the run stops;
// box codes as the table format asks (ASCII "Y", HTML "W", else code page
// 437), blanks for them when Box show is not "Y".
void reportline(Analysis& a, const std::string& line);
// The line and CR LF appended to the report file, when one is open. A write
// that fails stops the run with a message naming the file.
void appendreport(Analysis& a, const std::string& line);

// The title block of the current table: an empty line, the title (a "^"
// starts a new page), the table heading and ".", an empty line.
void tabletitle(Analysis& a);
// The table heading as a status line, then the title block.
void tableheading(Analysis& a);

// A red warning that also reaches the report: at once when the report has its
// heading (`messagesout`), else held in `messages` for Table 1.
void warnline(Analysis& a, const std::string& text);
// Table 1's " Messages:" block: the warnings held so far, each once, then an
// empty line. From here on warnings go straight to the report.
void writeheldmessages(Analysis& a);

// The run's report and screen lines, for a routine that takes a ReportSink.
class RunReport final : public RunSink<ReportSink> {
public:
    using RunSink::RunSink;
    void line(const std::string& line) override;
    void show(const std::string& line) override;
    void red(const std::string& line) override;
    void warn(const std::string& line) override;
    void heading(const std::string& head) override;
    bool stopping() const override;
};

}  // namespace kelvor
