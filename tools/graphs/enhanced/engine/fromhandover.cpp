/*
 * Reads a graph hand-over through the shared reader and copies what was read into the graph data,
 * section by section. The copying also runs when the reading stopped early, so each section first
 * checks whether its part arrived and otherwise leaves the starting values. The sections run in
 * file order, and the later ones take array bounds from the item arrays set near the start. Only a
 * reading without a stop goes on to the repair of the x ranges; a stop is turned into the message
 * for the user.
 */
#include "tools/graphs/enhanced/engine/fromhandover.h"

#include <algorithm>
#include <cmath>

#include "common/supportsite.h"
#include "common/textutil.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/strings.h"
#include "tools/graphs/handover/handover.h"
#include "tools/graphs/handover/linesource.h"
#include "tools/graphs/handover/reader.h"
#include "tools/graphs/model/categoryprobs.h"

namespace kelvor::plotmill64 {

namespace {

using graphs::Reached;

// plotmill64 takes markers in either letter case and numbers in double precision.
constexpr graphs::ReadRules kRules{.anycase = true, .single = false, .lenient = false, .uniformdif = true};

void header(const graphs::Handover& h, GraphData& g) {
    g.usermean = h.usermean;
    g.userscale = h.userscale;
    g.largestexponent = h.largestexponent;
    g.byitem = asciiupper(trimwhite(h.byitem));
    g.rlowvalueRel = h.relativelow;
    g.rhighvalueRel = h.relativehigh;
    g.rlowvalueAbs = h.absolutelow;
    g.rhighvalueAbs = h.absolutehigh;
    // The repairs below apply only to a header that was read to its end; before that the values
    // stay as they came.
    if (h.reached < Reached::header) return;
    // A scale of 0 or one that is not finite is replaced by 1, which leaves one measure unit per
    // logit.
    if (g.userscale == 0 || !std::isfinite(g.userscale)) g.userscale = 1;
    // The finite test comes first because a value that is not a number would pass the comparison
    // with the limit.
    if (!std::isfinite(g.largestexponent) || g.largestexponent > graphs::kLargestExponent)
        g.largestexponent = graphs::kLargestExponent;
}

void items(const graphs::Handover& h, GraphData& g) {
    g.modeltypes = h.modeltypes;
    g.itemgroups.resize(h.modeltypes.bound());
    for (std::int64_t i = 1; i <= g.itemgroups.bound(); ++i) g.itemgroups.set(i, i);
    g.dlogit = h.difficulties;
    g.topcategories = h.tops;
    // The probability array is sized only once the largest category is known. One item with
    // Poisson counts is enough to extend it for all items.
    if (h.largestcategory) {
        // Poisson counts spread their probabilities beyond the top category.
        std::int64_t last = 0;
        for (std::int64_t i = 1; i <= g.modeltypes.bound(); ++i)
            if (graphmodel::modeltype(g.modeltypes[i]) == graphmodel::ModelType::poissoncounts)
                last = graphmodel::poissonLastCategory;
        g.pointprobabilities.resize(std::max(*h.largestcategory, last));
    }
    g.thresholds = h.thresholds;
    g.anchors = h.anchors;
    g.bottomcategories = h.bottoms;
    g.descriptions = h.descriptions;
    // An empty label shows the category's raw value.
    g.categorylabels = h.labels.mapped<std::string>([&g](std::int64_t i, std::int64_t k, const std::string& line) {
        // The label is trimmed before it is tested, so one of blanks alone counts as empty too.
        // With bottom category 1, an empty label at k = 2 becomes "3".
        const std::string label = graphs::shownlabel(trimwhite(line));
        return label.empty() ? std::to_string(g.bottomcategories[i] + k) : label;
    });
}

void testcurves(const graphs::Handover& h, GraphData& g) {
    // A missing count and a count of 0 are treated alike: the column ranges stay 0 and no test
    // curve is set up.
    if (h.testpointcount.value_or(0) == 0) return;
    // Column 1 of the test points is the measure, so test curve 1 reads column 2 and test curve 2
    // reads column 3.
    g.tgraphlow.set(1, 2);
    g.tgraphhigh.set(1, 2);
    g.tgraphlow.set(2, 3);
    g.tgraphhigh.set(2, 3);
    g.testpoints = h.testpoints;
    // The largest information starts at 1 as its lowest value and is rounded up at the end: a peak
    // of 3.2 gives 4, and a peak of 0.4 gives 1.
    g.maxtinfo = 1;
    for (std::int64_t row = 1; row <= g.testpoints.rows(); ++row)
        g.maxtinfo = std::max(g.maxtinfo, g.testpoints(row, 3));
    g.maxtinfo = std::ceil(g.maxtinfo);
}

void empiricalicc(const graphs::Handover& h, GraphData& g) {
    if (h.reached >= Reached::empiricalicc) g.maxrinfo = 1;
    if (!h.iccbincount) return;
    const std::int64_t bins = *h.iccbincount;
    // The number of items comes from the top categories, so the item arrays must be filled before
    // this runs.
    const std::int64_t items = g.topcategories.bound();
    for (BinGrid<double>* e : {&g.binmeasures, &g.binscores, &g.bincounts}) e->resize(bins, items);
    // The randomness grids stay at their single cell until a bin with a count turns up, then get
    // their full size once. A file without counts thus leaves them small.
    for (BinGrid<double>* e : {&g.binrandomfirst, &g.binrandomsecond, &g.binrandomthird}) e->resize(0, 0);
    bool sized = false;
    for (std::int64_t i = 1; i <= items && static_cast<std::size_t>(i) < h.iccbins.size(); ++i) {
        std::int64_t j = 0;
        for (const graphs::IccBin& bin : h.iccbins[static_cast<std::size_t>(i)]) {
            ++j;
            g.binmeasures.set(j, i, bin.x);
            g.binscores.set(j, i, bin.observed);
            // Such a bin keeps its measure and score, while its count and randomness sums stay 0.
            // Written this way, the test also skips a count that is not a number.
            if (!(bin.count > 0)) continue;
            if (!sized) {
                for (BinGrid<double>* e : {&g.binrandomfirst, &g.binrandomsecond, &g.binrandomthird})
                    e->resize(bins, items);
                sized = true;
            }
            g.bincounts.set(j, i, bin.count);
            graphs::raisemaxinfo(bin.count, bin.first, g.maxrinfo);
            g.binrandomfirst.set(j, i, bin.first);
            g.binrandomsecond.set(j, i, bin.second);
            g.binrandomthird.set(j, i, bin.third);
            // One first sum other than 0, in any bin of any item, is enough to offer the
            // randomness button.
            if (bin.first != 0) g.hideRandomnessButton = false;
        }
    }
}

void frequencies(const graphs::Handover& h, GraphData& g) {
    if (h.categoryrowcount) {
        g.allcats = *h.categoryrowcount;
        g.empcatcnt = h.categorycounts;
        g.empcatmeas = h.categorymeasures;
    }
    if (h.optioncodecount) {
        g.categs = *h.optioncodecount;
        g.catcodes.resize(g.categs);
        // The codes stand side by side in one line at a fixed width, and Mid counts from 1: with
        // width 2, code 3 starts at character 5.
        for (std::int64_t m = 1; m <= g.categs; ++m)
            g.catcodes.set(m, Mid(h.optioncodeline, (m - 1) * h.optioncodewidth + 1, h.optioncodewidth));
        g.alloptref = h.optionblocks;
        g.empoptmeas = h.optionmeasures;
        g.empoptcnt = h.optioncounts;
    }
}

void testrandomness(const graphs::Handover& h, GraphData& g) {
    if (h.tail) g.trmaxrinfo = 1;
    if (!h.randomnesscount) return;
    g.randomnessmeasures = h.randomnessx;
    g.randomnesscounts = h.randomnesscounts;
    g.randomnessfirst = h.randomnessfirst;
    g.randomnesssecond = h.randomnesssecond;
    g.randomnessthird = h.randomnessthird;
    // Only the bins actually read can raise the maximum; the arrays may be larger after an early
    // end.
    for (std::int64_t b = 1; b <= h.randomnessread; ++b)
        graphs::raisemaxinfo(g.randomnesscounts[b], g.randomnessfirst[b], g.trmaxrinfo);
}

void dif(const graphs::Handover& h, GraphData& g) {
    g.uniformdif = h.uniformdif;
    if (!h.difclasscount) return;
    const std::int64_t d = *h.difclasscount;
    g.difnumber = d;
    if (d <= 0) return;
    // Two further curves follow the classes. With 3 classes the model curve is 4 and the whole
    // sample 5, and the selection arrays run to 8.
    g.difmodel = d + 1;
    g.difempiricalall = d + 2;
    g.difcode.resize(g.difempiricalall);
    g.diflabel.resize(g.difempiricalall);
    g.difcurveselect.resize(g.difnumber + g.difempiricalall);
    g.difcurvetype.resize(g.difnumber + g.difempiricalall);
    for (std::int64_t c = 1; c <= h.difclasslines.bound(); ++c) {
        const std::string s = graphs::shownlabel(trimwhite(h.difclasslines[c]));
        g.difcode.set(c, dequote(s));
        g.diflabel.set(c, dequote(s));
    }
    g.difcode.set(g.difmodel, "Model curve");
    g.difcode.set(g.difempiricalall, "Empirical: All Sample");
    g.diflabel.set(g.difmodel, "Model");
    g.diflabel.set(g.difempiricalall, "All Sample");
    g.pdif = graphs::shownlabel(trimwhite(h.diftitle.value_or("")));

    // The class names above are kept even when no class rows follow.
    if (!h.difrowcount) return;
    const std::int64_t n = *h.difrowcount;
    g.bdmin = h.difbinlow;
    g.bdslot = h.difbinwidth;
    g.bdcount.resize(n);
    g.bdscore.resize(n);
    g.bdmeas.resize(n);
    // The places are bounded by the items with a difficulty.
    g.bdplaceitems = g.dlogit.bound();
    g.bdplaceclasses = g.difnumber;
    g.bdplacerows.clear();
    std::int64_t r = 0;
    for (const graphs::DifRow& row : h.difrows) {
        ++r;
        // Looking up a new pair creates it with places 0 and 0. Rows count from 1, so a first
        // place of 0 means not yet set, while the last place moves on with each row of the pair.
        auto& place = g.bdplacerows[{row.item, row.difclass}];
        if (place.first == 0) place.first = r;
        place.second = r;
        // A row carries a bin number, not a measure: bin 3 with width 0.5 and low end -4 gives
        // -2.5.
        g.bdmeas.set(r, static_cast<double>(row.bin) * g.bdslot + g.bdmin);
        g.bdcount.set(r, row.count);
        g.bdscore.set(r, row.score);
    }
}

}  // namespace

// The order matters: the empirical ICC takes its item count from the top categories and the DIF
// places take theirs from the difficulties, and `items` sets both.
void fromhandover(const graphs::Handover& h, GraphData& g) {
    header(h, g);
    items(h, g);
    testcurves(h, g);
    empiricalicc(h, g);
    frequencies(h, g);
    testrandomness(h, g);
    dif(h, g);
}

void repairranges(GraphData& g) {
    graphs::repairranges(g.rlowvalueRel, g.rhighvalueRel, g.rlowvalueAbs, g.rhighvalueAbs);
}

std::optional<ReadFailure> readhandover(graphs::LineSource& lines, GraphData& g, const std::string& appversion) {
    graphs::Handover h;
    const std::optional<graphs::ReadStop> stop = graphs::readhandover(lines, kRules, h);
    // Done before the stop is looked at, so after a failure `g` holds the part that was read.
    fromhandover(h, g);
    if (!stop) {
        repairranges(g);
        return std::nullopt;
    }
    switch (stop->kind) {
        case graphs::ReadStop::Kind::notenoughdata:
            return ReadFailure{"Graphs " + appversion + ": Not enough data in " + g.bignamef +
                               " - please email your control and data file to " + kSupportsite};
        case graphs::ReadStop::Kind::itemcounts:
            return ReadFailure{"cratemij: " + std::to_string(stop->items) + " catmaxij: " + std::to_string(stop->tops) +
                               "\nPlease report this bug to " + kSupportsite};
        // A mismatch leaves the switch for the message below, which shows the marker and the
        // trimmed line.
        case graphs::ReadStop::Kind::mismatch: break;
    }
    return ReadFailure{"Mismatch at " + stop->marker + " l$=" + trimwhite(stop->line)};
}

}  // namespace kelvor::plotmill64
