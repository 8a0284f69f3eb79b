#pragma once
// The progress line of long passes: ">." to open it, a "." every five
// seconds (each lets the window handle its events), a line break with the pass's count after
// 80 marks, and "<" to close it.
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;

// Text in the next colour of the cycle black, magenta, blue, red; a text with
// "<" or ">" offers the fast-forward button. Then the pending-error check.
void colourtext(Analysis& a, const std::string& text, bool lineend);
void colourline(Analysis& a, const std::string& text);
// A progress mark without a line end; clears `progressdue`.
void showmark(Analysis& a, const std::string& mark);

void progressstart(Analysis& a);
// `count`: the caller's running count (0 when it has none).
void progresstick(Analysis& a, const std::int64_t& count);
void progressend(Analysis& a);

}  // namespace kelvor
