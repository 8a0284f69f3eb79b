#pragma once
// Reads a workbook file into the in-process model: .xlsx through our own
// reader (zip + XML), .xls through our own BIFF8 reader. Cells keep their values, their
// formulas with cached values and their number-format codes (.xlsx); chart
// sheets are listed by name with kind SheetKind::chart.
#include <string>

namespace kelvor::workbook {

struct Workbook;

// Tells the formats apart by their first bytes, not by the file name.
// Formulas stored without a value are evaluated; each that cannot be leaves
// an empty cell and a line in its sheet's `warnings`.
bool readworkbook(const std::string& path, Workbook& book, std::string* error);
bool readxlsx(const std::string& path, Workbook& book, std::string* error);
bool readxls(const std::string& path, Workbook& book, std::string* error);

// Shared by the two readers: the code of a built-in number format ("" for
// General or an unknown number), and the warning of a formula that cannot
// be evaluated.
std::string builtinformat(int id);
std::string unevaluatedwarning(const std::string& sheet, const std::string& cell);

}  // namespace kelvor::workbook
