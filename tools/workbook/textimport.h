#pragma once
// The import of a tab-separated text file into a worksheet: line k becomes
// row k, field j column j. A field is a number only when it is a plain decimal
// number written with the announced decimal mark; everything else, quoted
// fields and texts that begin with "=" included, is text: never a formula and
// never a date.
#include <string>
#include <string_view>

namespace kelvor::workbook {

struct Sheet;

// Reads `bytes` into `sheet` (which should be empty). Fields are separated by
// TAB, lines end with CR LF, LF or CR; a field that begins with a double quote
// runs to the closing quote ("" inside stands for one quote). Returns false
// with `error` set when the text does not fit a worksheet (too many rows or
// columns, a field over the cell limit).
bool importtext(std::string_view bytes, char decimalmark, Sheet& sheet, std::string* error);

// The value of a plain decimal number (blanks around it allowed): optional
// sign, digits with at most one `decimalmark`, optional exponent; false for
// anything else, and for a value too large for a double.
bool plainnumber(std::string_view field, char decimalmark, double* value);

// The text as UTF-8: valid UTF-8 sequences stay, every other byte is read as
// code page 1252.
std::string tounicode(std::string_view bytes);

}  // namespace kelvor::workbook
