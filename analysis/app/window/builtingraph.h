#pragma once
// The built-in graph window's data: plotmill32's graph state filled from the
// hand-over model of the finished analysis's rating scales (in report order),
// as plotmill32 fills it from a hand-over file, and from the empirical bins
// the Graphs menu prepared, with no file between them.
#include <cstddef>
#include <string>
#include <vector>

namespace kelvor {

struct FitState;
struct GraphData;
struct ModelArrays;
struct ModelTables;
struct Settings;

namespace plotmill32 {
struct GraphState;
}

// The curve list's rows ("Model = ..." after the UTF8sub substitution) and
// the longest description's length.
struct BuiltinList {
    std::vector<std::string> rows;
    std::size_t longest = 0;
};

// Each listed scale's raw values 0..maxcategory without a label get their
// own number as label; the labels stay for later hand-over files.
void completelabels(ModelArrays& r, const ModelTables& models);

// The scales into `s` (model type = the scale's kind, thresholds with the
// discrimination as category 0's value, category status with unobserved
// categories inactive, bottom category, description and labels), Uscale
// (0 counting as 1) and the exponent limit copied; the built-in form.
BuiltinList builtingraphitems(const Settings& settings, const ModelArrays& r, const ModelTables& models,
                              const FitState& fit, plotmill32::GraphState& s);

// The empirical bins per item and the category frequencies of `g`.
void builtinempirical(const GraphData& g, plotmill32::GraphState& s);

// The x axis from `g`'s range (already computed): `xaxislow` and `xaxishigh`
// rounded half to even are the whole-number range, `xsliderlow` and
// `xsliderhigh` the grid's ends; the axis set-up goes on from there.
void builtinxrange(const GraphData& g, plotmill32::GraphState& s);

}  // namespace kelvor
