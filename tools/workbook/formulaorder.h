#pragma once
// The evaluation of a workbook's formulas stored without values, in
// dependency order (formulaorder.cpp), behind formula.h.
#include <string>
#include <utility>
#include <vector>

namespace kelvor::workbook {

struct Sheet;
struct DefinedName;

// Evaluates the formula cells `cells[i]` of `sheets[i]` (row, column from
// 0), each after the formula cells it reads; `names` are the workbook's
// defined names. The cells `errors[i]` hold a stored error result, read as
// that error by other formulas. `failed[i]` gets the A1 names of the cells
// of sheet i left empty (a formula beyond the evaluator, a cycle, an error
// result), in row order.
void evaluateinorder(const std::vector<Sheet*>& sheets, const std::vector<DefinedName>& names,
                     const std::vector<std::vector<std::pair<int, int>>>& cells,
                     const std::vector<std::vector<std::pair<int, int>>>& errors,
                     std::vector<std::vector<std::string>>& failed);

}  // namespace kelvor::workbook
