#pragma once
// The one road for unexpected errors: the message, then the stop state.
#include <string>

namespace kelvor {

struct Analysis;

// Reports an unexpected error at `place` (procedure, line, " :", number and
// description) and stops the run.
void internalerror(Analysis& a, const std::string& place);
// Shows `text` as a problem (the report and standard error in batch mode),
// then sets the stop state.
void problemstop(Analysis& a, const std::string& text);

}  // namespace kelvor
