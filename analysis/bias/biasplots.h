#pragma once
// The bias-plot file of a two-facet interaction, handed to the spreadsheet
// chart builder (sheetlink, chart code 9, variant 4): blocks of absolute,
// relative and pairwise measures, t-values and average observations, one
// row per element (or pair of elements) of one facet across the elements of
// the other. Tab-separated UTF-8 text, lines ended by CR LF.
#include <string>
#include <vector>

#include "analysis/bias/biasstate.h"

namespace kelvor {

struct BiasParts;
class FileSink;
struct ModelArrays;
class ReportSink;
struct Settings;

// The elements (and pairs) a block may show at most.
inline constexpr int kPlotLimit = 250;

// The lines of the bias-plot file (without line ends); empty when the
// interaction is not of two facets or no listed term has two plotted
// elements. `plot13` asks for the AM, AO, RM and TV blocks, `plot14` for PM
// and PT. `pruned` is set when elements or pairs were left out. The title
// line carries the run's title and `rundate`.
std::vector<std::string> biasplotlines(const Settings& s, const ModelArrays& m, const std::string& rundate,
                                       const BiasState& b, bool plot13, bool plot14, bool& pruned);

// Writes the lines of the bias-plot file to a new temporary file (output
// file 17), then the warning of a pruned plot. Returns the file's path (""
// when there are no lines or the file cannot be made).
std::string biasplotfile(const std::vector<std::string>& lines, bool pruned, FileSink& files, ReportSink& report);

// Writes the bias-plot file (biasplotfile) to a new temporary file and
// starts the chart builder with it. Returns the file's path ("" when nothing
// was written).
std::string biasplots(const BiasParts& p, const BiasState& b, bool plot13, bool plot14);

}  // namespace kelvor
