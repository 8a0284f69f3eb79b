#pragma once
// An in-process workbook: worksheets of typed cells and chart sheets. The
// companion programs build and read workbooks through this model; writing and
// reading files is done by xlsxwrite.h and readworkbook.h.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tools/workbook/celltext.h"
#include "tools/workbook/chart.h"

namespace kelvor::workbook {

// The limits of a worksheet in the .xlsx format.
inline constexpr int maxrows = 1048576;
inline constexpr int maxcolumns = 16384;
inline constexpr int maxcelltext = 32767;  // characters in one cell
inline constexpr int maxsheetname = 31;    // characters in a sheet name

enum class CellKind : unsigned char { blank, number, text, formula };

// 40 bytes: a sheet of a million numbers is read in well under 100 MB.
struct Cell {
    CellKind kind = CellKind::blank;
    bool cachedtext = false;  // a formula whose cached value is text
    double number = 0;        // the number, or a formula's cached number
    CellText text;            // the text, or a formula's cached text (UTF-8)
    CellText formula;         // a formula's text, with its leading "="
    CellText numberformat;    // the number-format code; "" is General

    static Cell ofnumber(double value);
    static Cell oftext(std::string value);
};

enum class SheetKind { worksheet, chart };

struct Sheet {
    std::string name;
    SheetKind kind = SheetKind::worksheet;
    std::vector<std::vector<Cell>> rows;  // rows[r][c], both from 0
    std::shared_ptr<Chart> chart;         // a chart sheet's chart, once built
    std::vector<std::string> warnings;    // what a reader could not take as written

    // The cell at row r, column c (from 0), or nullptr when none was set.
    const Cell* cell(int r, int c) const;
    // The cell at row r, column c, made when missing.
    Cell& at(int r, int c);
    // The used range from A1: the last row and column (counted from 1) that
    // hold a cell that is not blank; 0 when there is none.
    int usedrows() const;
    int usedcolumns() const;
    void deleterow(int r);
};

// A name defined in a workbook: the text it stands for (a reference, a
// constant or a formula, without "="), for the whole workbook or one sheet.
struct DefinedName {
    std::string name;
    int sheet = -1;  // the sheet it belongs to, from 0; -1 for the whole workbook
    std::string text;
};

struct Workbook {
    // A deque: adding a sheet leaves references to the others valid, so a
    // chart builder may hold the data worksheet while it adds chart sheets.
    std::deque<Sheet> sheets;
    bool date1904 = false;  // day numbers counted from 1904 instead of 1900
    std::vector<DefinedName> names;

    Sheet& addworksheet(const std::string& name);
    // A new chart sheet named "Chart" + n, the first such name not taken.
    int addchartsheet();
    // Renames sheet `index`; false (and the name unchanged) when the name is
    // empty, too long, holds a character that sheet names may not hold, or
    // is taken by another sheet (letter case ignored).
    bool renamesheet(int index, const std::string& name);
    bool nametaken(const std::string& name, int except = -1) const;
};

// Number of characters (UTF-8 code points) in the text.
int charactercount(const std::string& text);
// The first n characters of a UTF-8 text.
std::string firstcharacters(const std::string& text, int n);

}  // namespace kelvor::workbook
