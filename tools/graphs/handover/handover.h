#pragma once
// One graph hand-over file as both graph programs take it: what each section
// says, in double precision and whole numbers of 64 bits, with no program's
// own derived values. The reader fills it section by section, so after a
// reading that stopped early it holds what was read up to that line; each
// program copies it into its own data in its own stored precision.
// Arrays keep the programs' bounds: index 0 unused (but for category 0),
// sized by the file's counts, memory following what was read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/graphs/model/grid.h"

namespace kelvor::graphs {

using graphmodel::Grid;
using graphmodel::List;

// How far the reading went: the header read whole, then the last section
// whose marker was met.
enum class Reached {
    nothing,
    header,
    models,
    difficulties,
    topcategories,
    thresholds,
    anchors,
    categoryorder,
    descriptions,
    testcurves,
    categorylabels,
    empiricalicc,
    empiricalend,
    categorycounts,
    optioncounts,
    testrandomness,
    randomnessend,
    difclasses,
    difbins,
    uniformdif,
    difend,
};

// One bin of an item's empirical ICC: its measure, observed score total,
// count, and, when the count is above 0, the three values of its comma line.
struct IccBin {
    double x = 0, observed = 0, count = 0, first = 0, second = 0, third = 0;
};

// One DIF row: item, class, bin, count and score.
struct DifRow {
    std::int64_t item = 0, difclass = 0, bin = 0, count = 0, score = 0;
};

struct Handover {
    Reached reached = Reached::nothing;
    // The reading got past the option frequencies, or the file ended where
    // it may before them: the test randomness and DIF sections come next.
    bool tail = false;

    // Header lines 1 to 8. A largest exponent beyond a double is held as
    // infinity.
    double usermean = 0, userscale = 0, largestexponent = 0;
    std::string byitem;  // the line as written: "Y" when items are elements
    double relativelow = 0, relativehigh = 0, absolutelow = 0, absolutehigh = 0;

    // Items 1..N: the model type of each scale (0 rating scale, 1 binomial
    // trials, 2 Poisson counts), difficulty, top category, bottom category
    // (the scale's offset) and description.
    List<std::int64_t> modeltypes;
    List<double> difficulties;
    List<std::int64_t> tops, bottoms;
    List<std::string> descriptions;  // as written; the reader cuts them to the longest label
    // The largest category of the thresholds section.
    std::optional<std::int64_t> largestcategory;
    // Per item and category 1..top: threshold (category 0 holds the count
    // models' discrimination, else 0), anchoring, and the label line as
    // written (categories 0..top).
    Grid<double> thresholds;
    Grid<std::int64_t> anchors;
    Grid<std::string> labels;

    // Test points: rows 1..P of measure, expected score, information.
    // `testcurvesmissing` when the file ended right after their marker.
    std::optional<std::int64_t> testpointcount;
    bool testcurvesmissing = false;
    Grid<double> testpoints;

    // Empirical ICC: the bin count as written and each item's bins (entry 0
    // unused) as far as they were read; `binsread` once every item's list
    // was read to its end.
    std::optional<std::int64_t> iccbincount;
    std::vector<std::vector<IccBin>> iccbins;
    bool binsread = false;

    // Category frequencies: rows of (measure, count) pairs.
    std::optional<std::int64_t> categoryrowcount;
    Grid<double> categorymeasures, categorycounts;

    // Option frequencies: the pair count as written; the codes' line, their
    // count and width; per row its block (0 none) and each block's pairs.
    std::optional<std::int64_t> optionpaircount, optioncodecount;
    std::int64_t optioncodewidth = 0;
    std::string optioncodeline;
    List<std::int64_t> optionblocks;
    Grid<double> optionmeasures, optioncounts;

    // Test randomness: the bin count as written, bins 1..K of measure, count
    // and the comma line's three values; `randomnessread` bins have their
    // measure.
    std::optional<std::int64_t> randomnesscount;
    std::int64_t randomnessread = 0;
    List<double> randomnessx, randomnesscounts, randomnessfirst, randomnesssecond, randomnessthird;

    // DIF classes: the count as written, the class lines and the title line
    // as written.
    std::optional<std::int64_t> difclasscount;
    List<std::string> difclasslines;
    std::optional<std::string> diftitle;
    // DIF rows: the bins' low end and width, then the count, and the rows read.
    std::optional<std::int64_t> difrowcount;
    double difbinlow = 0, difbinwidth = 0;
    std::vector<DifRow> difrows;
    // Uniform DIF values (item, class).
    Grid<double> uniformdif;
};

}  // namespace kelvor::graphs
