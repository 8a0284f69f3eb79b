#pragma once
// Data-line merging: observations are folded into one pending data line while
// they can be, with an "R" replication field for identical observations and an
// element range in one facet followed by the ratings of its elements.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "tools/kelform/controlvalues.h"

namespace kelvor::kelform {

struct PendingLine {
    FacetArray elements{};  // for the range facet, the low end
    std::int32_t rangehigh = 0;
    std::int32_t rangefacet = 0;  // 0 while the line holds a single observation
    std::string text;             // ratings, one slot per element of the range
    std::int32_t replication = 0;
    std::int32_t lineswritten = 0;
};

// Adds one observation of `facets` facets (the current elements) with its rating
// and replication count; an empty rating writes what is pending. Lines go to
// `out` through the output-line writer.
void mergedataline(int facets, const FacetArray& current, const std::string& rating, std::int32_t replication,
                   PendingLine& pending, std::ostream& out);

}  // namespace kelvor::kelform
