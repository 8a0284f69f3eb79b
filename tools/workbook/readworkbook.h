#pragma once
// Reads a workbook file into the in-process model: .xlsx through our own
// reader (zip + XML), .xls through libfreexl. Cells keep their values, their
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

}  // namespace kelvor::workbook
