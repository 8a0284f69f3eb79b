#pragma once
// The facet update after every pass of the estimation: element statuses
// (extreme, inactive, excluded), each element's step, the facet's
// constraints (anchored elements, group anchoring or centring), the
// Hardware= limit, the iteration's largest residuals and changes, and the
// facet's summary line of Table 3.
#include <cstdint>

namespace kelvor {

class ReportSink;
struct EstimationState;
struct ModelArrays;
struct ReportState;
struct RunControl;
struct Settings;

// Updates facet f of `m`: the iteration's largest residuals and changes go
// into `est` and the pending lines of `lines`, the range warning and the
// summary line (Write iteration=) to `report`.
void facetupdate(ModelArrays& m, EstimationState& est, ReportState& lines, const RunControl& run,
                 const Settings& settings, ReportSink& report, std::int16_t f);

}  // namespace kelvor
