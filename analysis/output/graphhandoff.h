#pragma once
// The graph hand-over file: everything a graph program (plotmill32,
// plotmill64) draws from, in one text file of marked sections. The Graphs
// menu (analysis/app/graphmenu.h) writes it and starts the program.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelvor::graphs {
struct Handover;
}

namespace kelvor {

struct FitState;
struct GraphData;
struct ModelArrays;
struct ModelTables;
struct ReportState;
struct Settings;

// One graph item: a rating scale (Scales entry) or an element observed with
// a single scale (facet entry).
struct HandoverItem {
    std::int16_t modeltype = 0;         // 3*: 0 rating scale, 1 binomial trials, 2 Poisson counts
    float discrimination = 1;           // 3*: the count models' discrimination, after the type
    std::int16_t top = 0;               // highest category of its scale
    float measure = 0;                  // 3B*: element measure (sign already turned), 0 for a scale
    std::int32_t stepoffset = 0;        // 7*
    std::string description;            // 8*
    std::vector<float> thresholds;      // 5*: categories 1..top (index 0 unused)
    std::vector<std::int16_t> anchors;  // 6*: categories 1..top: 0 unobserved, 2 status -1, else 1
    std::vector<std::string> labels;    // 10*: categories 0..top
};

struct HandoverInput {
    float umean = 0, uscale = 1, hardware = 0;
    bool elements = false;  // a facet entry
    std::int16_t maxcategory = 0;
    std::vector<HandoverItem> items;
    // Expected score and information of item i (from 0) at `logits` relative
    // to its own measure, for the test curves of a facet entry.
    std::function<std::pair<double, double>(std::size_t, double)> expectinfo;
};

// What the hand-over file of `in` and `g` says: the model the file is
// written from and the graph programs' reader gives back (to the precision
// the file keeps: single values to 7 significant digits, the widened x-axis
// low end and the test curves' scores and information to 15).
graphs::Handover handovermodel(const HandoverInput& in, const GraphData& g);

// The header and the sections from the models to the descriptions alone:
// the scales or elements without the x axis and the curves.
void handoveritems(const HandoverInput& in, graphs::Handover& h);

// The file's lines (without line ends) of `h`, from the header to
// "19* END OF PDIF VALUE LIST": `widenedlow` writes the x axis's low end in
// double precision.
std::vector<std::string> handoverlines(const graphs::Handover& h, bool widenedlow);
// The same for `in` and `g`.
std::vector<std::string> handoverlines(const HandoverInput& in, const GraphData& g);

// The items of Graphs-menu entry `graphfacet` (0 the scales, k facet k's
// elements observed with one scale) from the finished analysis.
HandoverInput handoverinput(const Settings& settings, const ModelArrays& r, const ModelTables& models,
                            const FitState& fit, std::int32_t graphfacet);

// The 10* label of category c of a scale: the last raw value mapped to it and
// its label, trimmed; "" when no raw value maps to it.
std::string categorylabelline(const std::vector<std::int16_t>& catmap, const std::vector<std::string>& labels,
                              std::int16_t maxcategory, std::int16_t category);
// The same for a category whose raw value is `code` (-1: none).
std::string categorylabelline(std::int32_t code, const std::vector<std::string>& labels);

// The 3* line of an item: its model type, and for the count models their
// discrimination after a comma ("2,1.25").
std::string modeltypeline(const HandoverItem& item);

// The comma line of three values: "1.5, 2.25,-.5".
std::string commaline(float first, float second, float third);

// The graph range of `g`: Table 8's curve range (computed now when Table 8
// has not been written), in user units.
void tablerange(const Settings& s, const ModelArrays& m, const ModelTables& models, ReportState& report, GraphData& g);

}  // namespace kelvor
