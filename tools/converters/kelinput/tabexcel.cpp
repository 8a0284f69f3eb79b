// The workbook reader: .xlsx and .xls files through our own workbook reader,
// no spreadsheet program. Cells are written as a spreadsheet displays them,
// which does not depend on the column's width, so no column is widened.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/filekind.h"
#include "common/numbertext.h"
#include "common/platform/unattended.h"
#include "common/textutil.h"
#include "tools/converters/kelinput/messages.h"
#include "tools/converters/kelinput/output.h"
#include "tools/converters/kelinput/readers.h"
#include "tools/converters/kelinput/refusal.h"
#include "tools/workbook/displaytext.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"

namespace kelvor::kelinput {

namespace {

// Cells in the used range, empty ones included, that one conversion writes
// at most: a single cell far down and right must not fill the disk with
// empty fields.
constexpr long long kLargestRange = 1LL << 26;

// Column letters: 0 gives "A", 25 "Z", 26 "AA".
std::string columnletters(int index) {
    std::string name;
    for (int n = index; n >= 0; n = n / 26 - 1) name.insert(name.begin(), static_cast<char>('A' + n % 26));
    return name;
}

// The worksheet that line 4 of the work file chooses, counted from 1; a
// number below 1 (or none) gives the first.
long long worksheetnumber(const std::string& line) {
    const double v = std::nearbyint(leadingnumber(line));
    if (!(v >= 1)) return 1;
    return v > 1e15 ? static_cast<long long>(1e15) : static_cast<long long>(v);
}

}  // namespace

void convertexcelfile(KelinputState& s) {
    if (s.abort != 0) return;
    workbook::Workbook book;
    std::string error;
    // What is neither a zip archive nor a compound document is no workbook.
    const std::string head = filehead(s.datafile);
    if (head.rfind("PK", 0) != 0 && filekindof(head) != FileKind::compounddocument) {
        fatalmessage(s, notpackagefile(s.datafile, "Excel"));
        return;
    }
    if (!workbook::readworkbook(s.datafile, book, &error)) {
        // One line that names the file, what is wrong with it and what to do.
        fatalmessage(s, error + ". " + saveagain("Excel"));
        return;
    }
    // Chart sheets are not worksheets and are not counted.
    const long long wanted = worksheetnumber(s.worksheet);
    const workbook::Sheet* sheet = nullptr;
    long long number = 0;
    for (const workbook::Sheet& candidate : book.sheets)
        if (candidate.kind == workbook::SheetKind::worksheet && ++number == wanted) {
            sheet = &candidate;
            break;
        }
    if (sheet == nullptr) {
        fatalmessage(s, "Worksheet " + std::to_string(wanted) + " not found: " + s.datafile);
        return;
    }
    s.sourcename = sheet->name;
    for (const std::string& warning : sheet->warnings) platform::boxtostderr(warning);
    // The used range from A1: at least column A, rows below the first as cases.
    const int columns = std::max(1, sheet->usedcolumns());
    const int rows = std::max(1, sheet->usedrows());
    if (static_cast<long long>(columns) * rows > kLargestRange) {
        fatalmessage(s, "The workbook " + s.datafile + " cannot be converted: the used range of worksheet " +
                            std::to_string(wanted) + " is " + std::to_string(rows) + " rows by " +
                            std::to_string(columns) +
                            " columns, too large to write. Delete the cells beyond the data, or copy the data to a "
                            "new workbook, save it as an .xlsx workbook, and name that file in Data=.");
        return;
    }
    s.variablecount = columns;
    s.casecount = rows - 1;
    s.variablenames.clear();
    for (int c = 0; c < columns; ++c) s.variablenames.push_back(columnletters(c));
    // The lines written stay if writing fails part way.
    s.keepoutput = true;
    writeoutputline(s, ";" + s.datafile + "\t" + s.sourcename + "\t" + s.idtext + "\tCases:" + counttext(s.casecount) +
                           "\tVariables:" + counttext(s.variablecount) +
                           "\tDate created or last modified: " + s.datetext);
    writeoutputline(s, joinfields(s.variablenames, true));
    std::vector<std::string> fields(static_cast<std::size_t>(columns));
    for (int r = 0; r < rows && s.abort == 0; ++r) {
        for (int c = 0; c < columns; ++c) {
            const workbook::Cell* cell = sheet->cell(r, c);
            fields[static_cast<std::size_t>(c)] =
                cell != nullptr ? trimblanks(workbook::displaytext(*cell, book.date1904)) : std::string();
        }
        writeoutputline(s, joinfields(fields, false));
    }
    s.converted = s.abort == 0;
}

}  // namespace kelvor::kelinput
