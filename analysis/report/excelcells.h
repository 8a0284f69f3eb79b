#pragma once
// Cells handed to a spreadsheet: a label that the spreadsheet would read as
// a number, a date or a formula gets a no-break space (U+00A0, UTF-8)
// appended, so that it stays the text it is.
#include <string>

namespace kelvor {

// The text, or the text with the no-break space appended when its trimmed
// form reads as a number or a date, is blanks only, starts with "+", "-" or
// "=", or holds only digits, blanks and "+-=*/^" with at least one digit.
std::string excelescape(const std::string& text);
// `excelescape`(text) for the kind "Excel", else the text unchanged.
std::string excelcell(const std::string& kind, const std::string& text);
// "Excel" for a name that ends ".xls" or ".xlsx" in any case (with its first
// "." before its last two characters), else "N".
std::string excelname(const std::string& name);

}  // namespace kelvor
