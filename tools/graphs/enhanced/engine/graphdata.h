#pragma once
// plotmill64's graph data: its private copy of one analysis as the graph
// hand-over file carries it, filled once by the reader and read by everything
// after it. Arrays keep their documented index ranges: index 0 is never
// filled, sizing to a bound gives 0..bound, and every cell starts at 0, ""
// or false. An item is one curve set of the file (a rating scale, or an
// element when `byitem` is "Y").
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "tools/graphs/model/grid.h"

namespace kelvor::plotmill64 {

using graphmodel::BinGrid;
using graphmodel::Grid;
using graphmodel::List;

struct GraphData {
    GraphData();

    std::string bignamef;  // the file's path, from the command line

    // Header: lines 1 to 8.
    double usermean = 0;                         // stored only
    double userscale = 0;                        // measure units per logit
    double largestexponent = 0;                  // largest exponent of the probability arithmetic
    std::string byitem;                          // "Y": items are elements; "N": rating scales
    double rlowvalueRel = 0, rhighvalueRel = 0;  // relative x range
    double rlowvalueAbs = 0, rhighvalueAbs = 0;  // absolute x range

    // Per item 1..N.
    List<std::int64_t> modeltypes;        // kModels
    List<std::int64_t> itemgroups;        // item group: i itself
    List<double> dlogit;                  // kDifficulties: difficulty in logits
    List<std::int64_t> topcategories;     // kTopCategories: top category
    List<std::int64_t> bottomcategories;  // kCategoryOrder: the writer's scale offset
    List<std::string> descriptions;       // kDescriptions: as read, not trimmed

    // Per item and category: (i, k), k = 1..top filled (labels from 0).
    Grid<double> thresholds;           // kThresholds: Rasch-Andrich thresholds
    Grid<std::int64_t> anchors;        // kAnchors: > 0 active
    Grid<std::string> categorylabels;  // kCategoryLabels: trimmed labels
    List<double> pointprobabilities;   // probabilities at one measure (0..M)

    // Test curves (kTestCurves): rows 1..P of measure, expected score, information.
    Grid<double> testpoints;
    List<std::int64_t> tgraphlow, tgraphhigh;  // 0..2
    double maxtinfo = 0;

    // Empirical ICC points (kEmpiricalIcc), (bin j, item i).
    BinGrid<double> binmeasures, binscores, bincounts;                // measure, score total, count
    BinGrid<double> binrandomfirst, binrandomsecond, binrandomthird;  // the three randomness sums
    double maxrinfo = 0;
    bool hideRandomnessButton = true;

    // Category frequencies (kCategoryCounts): (row r, pair k).
    std::int64_t allcats = 0;
    Grid<double> empcatmeas, empcatcnt;

    // Option frequencies (kOptionCounts).
    std::int64_t categs = 0;
    List<std::string> catcodes;
    List<std::int64_t> alloptref;
    Grid<double> empoptmeas, empoptcnt;

    // Test randomness (kTestRandomness): bins 1..K.
    List<double> randomnessmeasures, randomnesscounts, randomnessfirst, randomnesssecond, randomnessthird;
    double trmaxrinfo = 0;

    // DIF classes (kDifClasses to kDifEnd).
    std::int64_t difnumber = 0;
    std::int64_t difmodel = 0, difempiricalall = 0;
    List<std::string> difcode, diflabel;
    List<bool> difcurveselect;
    List<std::int64_t> difcurvetype;
    std::string pdif;
    double bdmin = 0, bdslot = 0;
    List<double> bdmeas;
    List<std::int64_t> bdcount, bdscore;
    // bdplace(a, b, 0) first and (a, b, 1) last row of item a and class b;
    // bounds (0..N, 0..D, 0..1), only the pairs that occur are held.
    std::int64_t bdplaceitems = -1, bdplaceclasses = -1;
    std::map<std::pair<std::int64_t, std::int64_t>, std::pair<std::int64_t, std::int64_t>> bdplacerows;
    std::int64_t bdplace(std::int64_t a, std::int64_t b, int end) const;
    Grid<double> uniformdif;  // (item, class)
};

}  // namespace kelvor::plotmill64
