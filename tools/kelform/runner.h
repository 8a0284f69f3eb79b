#pragma once
// Runs the format program once per line group of the input file: the label
// pass defines elements, the data pass writes ratings. Jumps take the
// positions parse time stored; loops keep their counts on a small stack.
#include <iosfwd>
#include <string>

#include "tools/kelform/loghost.h"
#include "tools/kelform/records.h"
#include "tools/kelform/runstate.h"

namespace kelvor::kelform {

inline constexpr int kMaxLoopDepth = 500;
// Backward jumps allowed in one line group: a loop whose count never falls
// (a "(expression)" that stays above 0) ends as an error instead of running on.
inline constexpr long kMaxRepeats = 1000000;

// Runs the program for the current record. `data` serves $N; `out` receives
// the data lines in the data pass (null in the label pass). Returns an empty
// text, or the message after the error report; a closed window sets
// `state.stopped` and returns a message without a report.
std::string runprogram(LogHost& host, RunState& state, DataFile& data, std::ostream* out);

// Phase 4.
std::string labelpass(LogHost& host, RunState& state, DataFile& data, const std::string& path);
// Phase 6, with the progress line ">" ... "<".
std::string datapass(LogHost& host, RunState& state, DataFile& data, const std::string& path, std::ostream& out);

}  // namespace kelvor::kelform
