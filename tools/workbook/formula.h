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
struct Workbook;

// "=AVERAGE(R3C2:R40C2)" gives "=AVERAGE($B$3:$B$40)": every R<n>C<m> becomes
// an absolute A1 reference, function names are raised to capitals, blanks and
// A1 references already there are kept.
std::string r1c1toa1(const std::string& formula);

// Evaluates an A1 formula (with its "=") on `sheet`: + - * / ^ &,
// comparisons, unary minus, numbers, "texts", TRUE and FALSE, cell
// references, ranges and whole columns ("A:A", which cost only the cells the
// sheet stores); the functions IF, IFERROR, AND, OR, NOT, MIN, MAX,
// SUM, AVERAGE, MEDIAN, STDEV, STDEVP, VAR, SUMSQ, COUNT, COUNTIF, SUMIF,
// SUMPRODUCT, VLOOKUP (exact match), CORREL, SQRT, ABS, INT, MOD, LN, EXP,
// PI, ROUND, ROUNDUP, ROUNDDOWN, CONCATENATE, LEFT, RIGHT, MID and LEN (in
// characters of UTF-8 text). Texts and blanks in ranges are skipped; #DIV/0!,
// #NUM!, #VALUE!, #N/A and #REF! propagate. Formula cells referred to give
// their cached values. The result is a number or a cached text (errors are
// their texts) in the returned formula cell.
Cell evaluateformula(const Sheet& sheet, const std::string& a1formula);

// Gives the formula cells at `cells` (row, column from 0) that were stored
// without a value (openpyxl and pandas write them so) the value a
// spreadsheet shows, each after the formula cells it refers to. A formula
// whose value is not certain (another function, a defined name, a circular
// reference, nesting or a chain of references deeper than a fixed bound, a
// form spreadsheets do not agree on) or is an error becomes an
// empty cell and its A1 name ("F4") is added to `unevaluated`: no guess and
// no error text is taken for data.
void evaluateunstored(Sheet& sheet, const std::vector<std::pair<int, int>>& cells,
                      std::vector<std::string>* unevaluated);
// The same for a whole workbook, `cells[i]` those of sheet i, so that a
// formula may refer to another sheet ("Sheet2!B3", "'My sheet'!A1:A9"); each
// cell left empty adds its warning to its sheet's `warnings`.
void evaluateunstored(Workbook& book, const std::vector<std::vector<std::pair<int, int>>>& cells);

// Writes the formula (R1C1 or A1) into cell (row, col), both from 1, with its
// cached value; the cell's number format is kept.
void putformula(Sheet& sheet, int row, int col, const std::string& formula);

}  // namespace kelvor::workbook
