#pragma once
// The category lines of a Rating (or partial credit) scale= definition.
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;

// Reads the category lines that follow the keyword line split in `fields`
// and builds the definition's record: name, type, options, extra value,
// recodes and category records, each part ended by the characters with codes
// 1 to 6. `count` is the highest category of the scale type. Leaves the line
// that ended the definition split in `fields`. Returns false on a refusal
// (error 15, 3 or 69, or an error of the reading) or a stop.
bool scalelist(Analysis& a, std::int16_t count, std::string& record);

}  // namespace kelvor
