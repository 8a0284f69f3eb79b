#pragma once
// The facet update after every pass of the estimation: element statuses
// (extreme, inactive, excluded), each element's step, the facet's
// constraints (anchored elements, group anchoring or centring), the
// Hardware= limit, the iteration's largest residuals and changes, and the
// facet's summary line of Table 3.
#include <cstdint>

namespace kelvor {

struct Analysis;

// Updates facet f. Leaves at once when the run stops.
void facetupdate(Analysis& a, std::int16_t f);

}  // namespace kelvor
