#pragma once
// The element order of one Table 7 listing: one text key per listed element,
// built from the arrangement code, sorted by character codes.
#include <cstdint>
#include <string>

namespace kelvor {

class FailureSink;
struct ModelArrays;
struct RunControl;
struct Settings;
struct TableState;

// Collects the listed elements first..last (element indexes) of `group` (0 =
// all groups) into `sortkeys` entries count+1.. and sorts them when they came
// out of order. `count` grows by one per element; `keylength` returns the
// common key length, 0 when no element was listed. Every key ends with the
// element index as 8 hex digits, most significant first. A failure goes to
// `failures`.
void arrangesort(const ModelArrays& m, const Settings& settings, const RunControl& run, TableState& tables,
                 FailureSink& failures, std::int32_t first, std::int32_t last, std::int32_t group, std::int32_t& count,
                 std::int32_t& keylength, const std::string& code);

// The status class digit of the measure orders: `descending` for "m".
char statusclass(std::int32_t status, bool descending);

}  // namespace kelvor
