#pragma once
// A small .xls file for the converter tests: BIFF8 records of one or more
// worksheets in a compound file, numbers and shared texts only.
#include <string>
#include <variant>
#include <vector>

namespace kelvor::test {

struct XlsSheet {
    std::string name;
    // rows[r][c]: a number, a text, or std::monostate for no cell.
    std::vector<std::vector<std::variant<std::monostate, double, std::string>>> rows;
};

// The file's bytes.
std::string xlsbytes(const std::vector<XlsSheet>& sheets);

}  // namespace kelvor::test
