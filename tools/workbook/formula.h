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

// An A1 formula as it reads when copied `rows` down and `cols` right: its
// relative references move, those marked "$" stay, and one moved off the
// sheet becomes #REF!. Texts and quoted sheet names are kept.
std::string movedformula(const std::string& a1formula, int rows, int cols);

// Evaluates an A1 formula (with its "=") on `sheet`: + - * / ^ &,
// comparisons, unary minus, numbers, "texts", TRUE and FALSE, cell
// references, ranges, whole columns ("A:A") and whole rows ("40:40"), which
// cost only the cells the sheet stores; the functions IF, IFERROR, AND, OR,
// NOT, MIN, MAX, SUM, AVERAGE, MEDIAN, STDEV, STDEVP, VAR, SUMSQ, COUNT,
// COUNTIF, SUMIF, SUMPRODUCT, VLOOKUP (exact match), CORREL, SQRT, ABS, INT,
// MOD, LN, EXP, PI, ROUND, ROUNDUP, ROUNDDOWN, TRUNC, SIGN, POWER,
// CONCATENATE, LEFT, RIGHT, MID and LEN (in characters of UTF-8 text).
// Texts and blanks in ranges are skipped; #DIV/0!, #NUM!, #VALUE!, #N/A and
// #REF! propagate. Formula cells referred to give their cached values. The
// result is a number or a cached text (errors are their texts) in the
// returned formula cell.
Cell evaluateformula(const Sheet& sheet, const std::string& a1formula);

// Gives the formula cells at `cells` (row, column from 0) that were stored
// without a value (openpyxl and pandas write them so) the value a
// spreadsheet shows, each after the formula cells it refers to, in any
// order and chain length. A formula whose value is not certain (another
// function, an unknown name, a cell that reaches itself, nesting deeper
// than a fixed bound, a form spreadsheets do not agree on) or is an error
// becomes an empty cell and its A1 name ("F4") is added to `unevaluated`:
// no guess and no error text is taken for data.
void evaluateunstored(Sheet& sheet, const std::vector<std::pair<int, int>>& cells,
                      std::vector<std::string>* unevaluated);
// The same for a whole workbook, `cells[i]` those of sheet i, so that a
// formula may refer to another sheet ("Sheet2!B3", "'My sheet'!A1:A9") and
// to the workbook's defined names; each cell left empty adds its warning to
// its sheet's `warnings`. The formula cells `errors[i]` hold a stored error
// result: other formulas read it as that error, then the cell is left empty
// with its warning too.
void evaluateunstored(Workbook& book, const std::vector<std::vector<std::pair<int, int>>>& cells,
                      const std::vector<std::vector<std::pair<int, int>>>& errors = {});

// Writes the formula (R1C1 or A1) into cell (row, col), both from 1, with its
// cached value; the cell's number format is kept.
void putformula(Sheet& sheet, int row, int col, const std::string& formula);

}  // namespace kelvor::workbook
