#pragma once
// The report line: every table, message and status line of a run leaves
// through here, to the report file or, in screen mode, to the main window.
#include <cstdint>
#include <string>

#include "analysis/core/errorreporter.h"
#include "analysis/core/reportsink.h"

namespace kelvor {

struct ReportState;

// The run's report and screen lines, for a routine that takes a ReportSink
// and for the run's own steps.
class RunReport final : public RunSink<ReportSink> {
public:
    using RunSink::RunSink;
    // One line to the report: nothing while `reporton` is "N" or the run
    // stops; box codes as the table format asks (ASCII "Y", HTML "W", else
    // code page 437), blanks for them when Box show is not "Y". A write that
    // fails stops the run with a message naming the file.
    void line(const std::string& line) override;
    // A black status line; nothing in screen mode.
    void show(const std::string& line) override;
    // A red bold line, not in screen mode.
    void red(const std::string& line) override;
    // A red warning that also reaches the report: at once when the report has
    // its heading (`messagesout`), else held in `messages` for Table 1.
    void warn(const std::string& line) override;
    // `head` as the current table's heading: a status line, then the title block.
    void heading(const std::string& head) override;
    bool stopping() const override;

    // The title block of the current table: an empty line, the title (a "^"
    // starts a new page), the table heading and ".", an empty line.
    void title();
    // Progress and iteration texts without a line end; nothing when
    // Iteration bars is "N" or in screen mode.
    void text(const std::string& text);
    void textcolour(const std::string& text, std::uint32_t colour);
};

// Table 1's " Messages:" block: the warnings held so far in `r`, each once,
// then an empty line. From here on warnings go straight to the report.
void writeheldmessages(ReportSink& report, ReportState& r);

}  // namespace kelvor
