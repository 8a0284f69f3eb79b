#pragma once
// The output-specifications form: the settings it shows and how its OK
// writes them back, adjusting the standard errors and the facet orientation
// of results already computed.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct ModelArrays;
struct ReportState;
struct Settings;

struct SpecChoices {
    std::string title, juxtapose, umean, uscale, udecimals;
    bool lefthand = false, totalscore = false;
    char ascii = 'Y';         // 'N', 'Y' or 'W'
    bool realerrors = false;  // else model standard errors
    bool boxes = false;
    std::string positive, negative;  // facet lists "1, 3"
};

SpecChoices specload(const Settings& s, const ModelArrays& m);
// The OK write-back. A Uscale change rescales the graph data first.
void specapply(Settings& s, ReportState& report, ModelArrays& m, const SpecChoices& c);

// The facet numbers of a list text: runs of digits; numbers outside
// 1..nfacets are passed over.
std::vector<std::int32_t> facetnumbers(const std::string& text, std::int32_t nfacets);
// Multiplies (to real) or divides (to model) the standard error of every
// element whose infit mean-square is above 1 by its square root.
void standarderrorswitch(ModelArrays& m, bool toreal);

}  // namespace kelvor
