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
    return endswith(asciilower(workbook), ".xls") ? workbook + "x" : workbook;
}

bool sheetlinkhandover(Analysis& a, const std::string& code, const std::string& prefix, const std::string& workbook,
                       const std::vector<std::string>& lines, double limitseconds) {
    RunFiles files(a);
    // A code-97 workbook is an output of its own: sheetlink writes it under a
    // reserved name, which replaces the earlier file with the run's other
    // outputs, so it is waited for and judged by its exit status.
    const bool output = code == "97";
    std::string writing;
    if (output) {
        writing = reserveoutput(a, writtenworkbook(workbook), ".xlsx");
        if (writing.empty()) return false;
    }
    const std::string failure = "F64 Excel file creation failed: " + writtenworkbook(workbook);
    std::string work;
    work = files.tempname(prefix, ".txt");
    if (work.empty()) return output ? settlechildoutput(a, writing, false, failure) : false;
    std::vector<std::string> all;
    all.reserve(lines.size() + 1);
    all.push_back(output ? writing : workbook);
    all.insert(all.end(), lines.begin(), lines.end());
    if (!replacefile(a, work, all) || stopping(a))
        return output ? settlechildoutput(a, writing, false, failure) : false;
    pumpmessages(a);
    RunPassControl control(a);
    const SheetlinkStart start = runsheetlink(a.programfolder, control, a.host, code, "0", work, output);
    if (stopping(a)) return false;
    if (!output) return true;
    if (start.process <= 0) return settlechildoutput(a, writing, false, failure);
    const ChildEnd end = waitchild(control, start.process, limitseconds);
    if (stopping(a)) return false;
    std::error_code ec;
    const bool made = end.ended && end.exitstatus == 0 && std::filesystem::file_size(writing, ec) > 0 && !ec;
    return settlechildoutput(a, writing, made, failure);
}

}  // namespace kelvor
