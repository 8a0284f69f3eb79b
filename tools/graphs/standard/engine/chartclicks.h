#pragma once
// What clicks on the chart do to the chart model: a click on a curve names it
// in the footnote, in the curve's colour; a double click steps the curve from
// points and line to points, to line, to hidden (a line alone hides at once),
// and shows every curve again once none is left; the join button shows the
// empirical curves again. A series is a column of the chart: curve k owns
// series 2k − 1 and 2k.
#include <cstdint>
#include <string>

namespace kelvor::plotmill32 {

class EngineHost;
struct GraphState;

// The curve number of series `series`: (series − 1) / 2 + 1, halves to even
// (series 1, 3, 5 give 1, 2, 3; series 2 and 4 both give 2).
std::int32_t seriescurve(std::int32_t series);

// The footnote's font size after a click.
inline constexpr float kFootnotePoints = 15;
// The marker pen of a curve drawn with points.
inline constexpr std::int32_t kPointsMarkerWidth = 30;

// The description of the clicked curve in the footnote: the curve's name on
// graph types 1 to 11, an empty footnote past the names; on 12 and 13 its
// item or DIF row (manycurvefootnote).
void dolegend(EngineHost& host, GraphState& s, std::int32_t series);

// The next display state of the double-clicked curve; on the expected-score
// graph the last curve's step also turns the 0.5 zones off.
void cycleseriesdisplay(EngineHost& host, GraphState& s, std::int32_t series);

// Shows again every series from `firstseries` to `lastseries`.
void resetseries(GraphState& s);

}  // namespace kelvor::plotmill32
