#pragma once
// Splitting a line of the keyword language into its keyword and values.
#include <cstdint>
#include <string>
#include <vector>

#include "common/textutil.h"

namespace kelvor {

// Most values a line is cut into before the rest goes whole into the last.
inline constexpr std::int32_t kSplitValueLimit = 32000;

// Splits `line` into `fields`: field 0 the keyword when the line begins with a
// letter A-Z, fields 1..`count` the values. "=", tab and `altseparator` count as
// commas; `line` is rewritten so (and trimmed). `fields` is re-dimensioned to
// 0..`bound`, and `bound` is raised to `count` + 10 when a line needs more.
void splitspec(std::string& line, std::int32_t& count, std::vector<std::string>& fields, std::int32_t& bound,
               char altseparator);

}  // namespace kelvor
