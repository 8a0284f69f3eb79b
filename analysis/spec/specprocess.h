#pragma once
// The specification interpreter: one split line at a time.
#include <cstdint>

namespace kelvor {

struct SpecState;
struct SpecSteps;

// Acts on the line split in `fields`: finds its keyword code, ignores a
// repeated keyword ("Duplicate specification ignored: ", also listed among
// Table 1's comments) and otherwise runs the keyword's handler. On return
// `errornumber` is 0 when the line was accepted or ignored, the number of the
// refusal otherwise. Field 0 is then empty, unless a list keyword left the
// keyword line that ended its list for the caller to interpret next.
void specprocess(SpecSteps& p);

// Marks a keyword code as used; false when it was used already.
bool markkeyword(SpecState& s, std::int16_t code);

}  // namespace kelvor
