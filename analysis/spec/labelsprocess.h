#pragma once
// The Labels= list after the specification has been read: the element index
// table (every listed element of every facet gets one index 1..elemslots),
// then the labels, anchor values, groups, weights and targets of the elements.
#include <cstdint>

namespace kelvor {

struct SpecSteps;

// The Labels= scratch file is always file number 24.
inline constexpr std::int32_t kLabelsFile = 24;
// The element list holds at most this many entries (error 73 beyond).
inline constexpr std::int64_t kMaxLabelEntries = 4000000;

// Reads the Labels= scratch file twice: builds the element index table and
// the per-element arrays, then takes labels, anchor values, groups, weights
// and targets. On a refusal `errornumber` is set, `outputline` holds the place
// of the error and `specline`/`linecount` the list line; a stop request, a
// pending error or fast-forward make it return early.
void labelsprocess(SpecSteps& p);

// The run driver's labels step after the specification: `labelsprocess`
// with `linecount` kept, Warning (13) for a group-anchored facet with
// measures but no group numbers, and error 20 for Labels=N without elements.
// False when the run is stopping or an error is pending; the error's place is
// then in `outputline`, its line in `linecount` and `specline`.
bool labelssetup(SpecSteps& p);

}  // namespace kelvor
