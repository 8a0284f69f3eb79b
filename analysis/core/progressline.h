#pragma once
// The progress line of long passes: ">." to open it, a "." every five
// seconds (each lets the window handle its events), a line break with the pass's count after
// 80 marks, and "<" to close it.
#include <cstdint>

namespace kelvor {

struct Analysis;

void progressstart(Analysis& a);
// `count`: the caller's running count (0 when it has none).
void progresstick(Analysis& a, const std::int64_t& count);
void progressend(Analysis& a);

}  // namespace kelvor
