/*
 * An empty meansdrows, which ignores its arguments and writes nothing.
 */
#include "analysis/report/meansdrowspending.h"

namespace kelvor {
void meansdrows(Analysis&, std::int16_t, std::int16_t) {}
}  // namespace kelvor
