#pragma once
// Live formulas for the chart builders: R1C1 texts turned into A1 texts, and
// a small evaluator that gives each formula cell its cached value, so that a
// reader that does not recalculate still sees the numbers.
#include <string>
#include <utility>
#include <vector>

namespace kelvor::workbook {

struct Sheet;
struct Cell;

// "=AVERAGE(R3C2:R40C2)" gives "=AVERAGE($B$3:$B$40)": every R<n>C<m> becomes
// an absolute A1 reference, function names are raised to capitals, blanks and
// A1 references already there are kept.
std::string r1c1toa1(const std::string& formula);

// Evaluates an A1 formula (with its "=") on `sheet`: + - * / ^, comparisons,
// unary minus, numbers, "texts", cell references and ranges; the functions IF,
// MIN, MAX, SUM, AVERAGE, STDEV, STDEVP, VAR, SUMSQ, COUNT, CORREL and SQRT. Texts
// and blanks in ranges are skipped; #DIV/0!, #NUM! and #VALUE! propagate.
// Formula cells referred to give their cached values. The result is a number
// or a cached text (errors are their texts) in the returned formula cell.
Cell evaluateformula(const Sheet& sheet, const std::string& a1formula);

// Gives the formula cells at `cells` (row, column from 0) that were stored
// without a value (openpyxl and pandas write them so) the value a
// spreadsheet shows, each after the formula cells it refers to. A formula
// beyond the evaluator (another function, a reference to another sheet, a
// circular reference) becomes an empty cell and its A1 name ("F4") is added
// to `unevaluated`.
void evaluateunstored(Sheet& sheet, const std::vector<std::pair<int, int>>& cells,
                      std::vector<std::string>* unevaluated);

// Writes the formula (R1C1 or A1) into cell (row, col), both from 1, with its
// cached value; the cell's number format is kept.
void putformula(Sheet& sheet, int row, int col, const std::string& formula);

}  // namespace kelvor::workbook
