#include "analysis/output/sheetlinkstart.h"

#include "analysis/core/analysis.h"
#include "analysis/core/files.h"
#include "analysis/core/screenwriters.h"
#include "analysis/data/companions.h"
#include "analysis/output/curvefile.h"
#include "analysis/output/outputnames.h"
#include "common/utf8text.h"
#include "common/textutil.h"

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

bool sheetlinkhandover(Analysis& a, const std::string& code, const std::string& prefix,
                       const std::string& workbook, const std::vector<std::string>& lines,
                       double limitseconds) {
    std::string work;
    tempfilename(a, prefix, ".txt", work);
    if (stopping(a) || work.empty()) return false;
    std::vector<std::string> all;
    all.reserve(lines.size() + 1);
    all.push_back(workbook);
    all.insert(all.end(), lines.begin(), lines.end());
    if (!replacefile(a, work, all) || stopping(a)) return false;
    a.host.pumpMessages();
    const SheetlinkStart start = runsheetlink(a, code, "0", work);
    if (stopping(a)) return false;
    if (start.process > 0 && code == "97" && !a.host.interactive()) waitchild(a, start.process, limitseconds);
    return !stopping(a);
}

}  // namespace kelvor
