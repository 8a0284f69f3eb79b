#include "analysis/output/sheetlinkstart.h"

#include <filesystem>
#include <system_error>

#include "analysis/core/files.h"
#include "analysis/core/runstop.h"
#include "analysis/core/screenwriters.h"
#include "analysis/data/companions.h"
#include "analysis/data/runstore.h"
#include "analysis/output/curvefile.h"
#include "analysis/output/outputnames.h"
#include "analysis/state/analysis.h"
#include "common/platform/process.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

std::string workbookname(const std::string& chosen, std::int32_t facet) {
    std::string name = chosen;
    const std::string lower = asciilower(name);
    if (!endswith(lower, ".xls") && !endswith(lower, ".xlsx")) name += ".xls";
    return facet > 0 ? perfacetname(name, facet) : name;
}

std::string writtenworkbook(const std::string& workbook) {
    // As sheetlink names it: the ".xls" of any case gives way to ".xlsx".
    return endswith(asciilower(workbook), ".xls") ? workbook.substr(0, workbook.size() - 4) + ".xlsx" : workbook;
}

std::string sheetlinkhandover(Analysis& a, const std::string& code, const std::string& prefix,
                              const std::string& workbook, const std::vector<std::string>& lines, double limitseconds) {
    RunFiles files(a);
    // A code-97 workbook is an output of its own: sheetlink writes it under a
    // reserved name, which replaces the earlier file with the run's other
    // outputs, so it is waited for and judged by its exit status.
    const bool output = code == "97";
    const std::string written = writtenworkbook(workbook);
    std::string writing;
    if (output) {
        writing = reserveoutput(a, written, ".xlsx");
        if (writing.empty()) return {};
    }
    const std::string failure = "F64 Excel file creation failed: " + written;
    const auto failed = [&] {
        if (output) settlechildoutput(a, writing, false, failure);
        return std::string();
    };
    std::string work;
    work = files.tempname(prefix, ".txt");
    if (work.empty()) return failed();
    std::vector<std::string> all;
    all.reserve(lines.size() + 1);
    all.push_back(output ? writing : workbook);
    all.insert(all.end(), lines.begin(), lines.end());
    if (!replacefile(a, work, all) || stopping(a)) return failed();
    pumpmessages(a);
    RunPassControl control(a);
    const SheetlinkStart start = runsheetlink(a.programfolder, control, a.host, code, "0", work, output);
    // Code 98 goes on by itself, and is collected once it ends.
    if (!output) platform::collectwhenended(start.process);
    if (stopping(a)) return {};
    if (!output) return written;
    if (start.process <= 0) return failed();
    const ChildEnd end = waitchild(control, start.process, limitseconds);
    if (stopping(a)) return {};
    std::error_code ec;
    const bool made = end.ended && end.exitstatus == 0 && std::filesystem::file_size(writing, ec) > 0 && !ec;
    return settlechildoutput(a, writing, made, failure) ? written : std::string();
}

}  // namespace kelvor
