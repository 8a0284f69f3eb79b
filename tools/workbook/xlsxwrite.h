#pragma once
// Writes a workbook as an .xlsx file (through libxlsxwriter).
#include <string>

namespace kelvor::workbook {

struct Workbook;

// The libxlsxwriter version text, for the programs' error messages.
std::string writerversion();

// Writes `book` to `path` (replacing what is there). Returns false with
// `error` set when the file could not be written or a sheet cannot be.
bool writexlsx(const Workbook& book, const std::string& path, std::string* error);

}  // namespace kelvor::workbook
