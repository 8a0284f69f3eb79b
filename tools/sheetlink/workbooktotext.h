#pragma once
// The workbook-to-text mode: "0 <sheet> <output path><TAB><workbook path>"
// writes one worksheet of a .xlsx or .xls workbook as tab-separated text.
#include <string>

namespace kelvor::platform {
class PendingFile;
}

namespace kelvor::sheetlink {

struct SheetlinkState;
class SheetlinkHost;

void runworkbooktotext(SheetlinkState& state, SheetlinkHost& host, const std::string& commandtext);

// Makes sure a new file can be written at `path`: a temporary file is made
// beside it (nothing there is touched). When it cannot, "Output file cannot
// be written: " + path is reported and false returned.
bool savecheck(SheetlinkState& state, SheetlinkHost& host, const std::string& path, platform::PendingFile& pending);

}  // namespace kelvor::sheetlink

namespace kelvor::workbook {
struct Sheet;
}

namespace kelvor::sheetlink {

// The worksheet as text: UTF-8, CR LF after every row, rows and columns up to
// the used range's last, values as displayed; a field holding a TAB, CR, LF
// or quote is quoted, its quotes doubled.
std::string worksheettext(const workbook::Sheet& sheet, bool date1904);

}  // namespace kelvor::sheetlink
