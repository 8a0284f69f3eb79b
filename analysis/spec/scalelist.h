#pragma once
// The category lines of a Rating (or partial credit) scale= definition.
#include <cstdint>
#include <string>

namespace kelvor {

class SpecLines;

// Reads the category lines that follow the keyword line split in `fields`
// and builds the definition's record: name, type, options, extra value,
// recodes and category records, each part ended by the characters with codes
// 1 to 6. `count` is the highest category of the scale type. Leaves the line
// that ended the definition split in `fields`. Returns 0, or the error
// number of a refusal (15, 3 or 69) or of the reading.
std::int16_t scalelist(SpecLines& lines, std::int16_t count, std::string& record);

}  // namespace kelvor
