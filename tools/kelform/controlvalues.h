#pragma once
// kelform's ten run-control values, shared by reference between the run, the
// evaluator, the label table and the line routines.
#include <array>
#include <cstdint>

namespace kelvor::kelform {

using ControlValues = std::array<std::int32_t, 10>;

// What each element carries; 0 and 7 carry nothing.
enum ControlIndex : std::size_t {
    kRecords = 1,        // input records read in the current pass
    kLineGroups = 2,     // line groups run in the current pass
    kSpinputLine = 3,    // line counter of the $Spinput file
    kKeywordLine = 4,    // keyword-file line last read
    kRecordDepends = 5,  // -1 when the last expression read a variable or a record column
    kLabelWarnings = 6,  // label warnings are shown while above 0
    kSeparator = 8,      // character code of the $C field separator
    kFacets = 9,         // number of facets
};

// The values at the start of a run.
inline ControlValues startcontrolvalues() {
    ControlValues r{};
    r[kLabelWarnings] = 2;
    r[kSeparator] = 44;
    return r;
}

// Facet-indexed arrays run from 0 to 255.
inline constexpr int kMaxFacet = 255;
using FacetArray = std::array<std::int32_t, kMaxFacet + 1>;

}  // namespace kelvor::kelform
