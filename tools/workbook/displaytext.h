#pragma once
// A cell's value as a spreadsheet shows it: General numbers with up to 15
// significant digits, fixed decimals, thousands separators, percent,
// scientific form, dates and times. The point is the decimal mark; the
// user's locale plays no part.
#include <string>

namespace kelvor::workbook {

struct Cell;

std::string displaytext(const Cell& cell, bool date1904);
std::string formatnumber(double value, const std::string& code, bool date1904);
std::string generalnumber(double value);

}  // namespace kelvor::workbook
