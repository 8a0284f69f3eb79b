#pragma once
// What the request dialogs change in the graph data when Uscale changes.
// The graph measure range is Table 8's curve range, held by the analysis;
// the prepared graph data (axis and empirical x values) belong to the
// Graphs-menu handler, which rescales them with the GraphData form of
// uscalerescale (analysis/output/graphdata.h).

namespace kelvor {

struct ReportState;

// Multiplies Table 8's curve range (user units) by new / old, a Uscale of 0
// counting as 1; a change of direction turns it, the low end kept first.
void uscalerescale(ReportState& report, float olduscale, float newuscale);

}  // namespace kelvor
