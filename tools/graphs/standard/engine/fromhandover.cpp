/*
 * Runs the shared hand-over reader by plotmill32's rules, copies its result into the graph state
 * as floats and 32-bit integers, and then either repairs the x ranges or ends the program with a
 * message. The copy is made before the reader's stop is looked at, so a failed read still leaves
 * in the state what was reached. `fromhandover` calls one helper per group of data, and their
 * order counts: `empiricalicc` takes its number of items from the top categories that `items` has
 * stored. Counts the reader did not get to are absent, and the helpers test for that before they
 * use them.
 */
#include "tools/graphs/standard/engine/fromhandover.h"

#include <algorithm>
#include <cmath>

#include "common/supportsite.h"
#include "common/textutil.h"
#include "tools/graphs/handover/handover.h"
#include "tools/graphs/handover/linesource.h"
#include "tools/graphs/handover/reader.h"
#include "tools/graphs/model/categoryprobs.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

namespace {

using graphs::Reached;

// plotmill32 takes markers as written, numbers in single precision, and its
// own forms of the counts.
constexpr graphs::ReadRules kRules{.anycase = false, .single = true, .lenient = true, .uniformdif = false};

// Both converters ignore the two indices that `mapped` passes along, since here just the type of
// the value changes; the category labels below are the case that needs the indices.
float single(std::int64_t, std::int64_t, double v) { return static_cast<float>(v); }
std::int32_t whole(std::int64_t, std::int64_t, std::int64_t v) { return static_cast<std::int32_t>(v); }

// A label line is the category's code, a blank and its label; a category
// whose label is only its code (as Minikel labels them once its own graph
// window has shown them) has the code twice, and shows it once.
std::string codeonce(const std::string& label) {
    // Without a blank the whole label is its own code and comes back unchanged. So does a label
    // that begins with a blank (empty code), or one whose first word holds anything but digits:
    // "-1 -1" stays as it is.
    const std::size_t blank = label.find(' ');
    const std::string code = label.substr(0, blank);
    if (blank == std::string::npos || code.empty() ||
        !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return label;
    // Extra blanks around the rest do not matter: "2  2" has the code "2" and the rest " 2",
    // trimmed to "2", and gives "2", while "2 Agree" is returned whole.
    return trimblanks(label.substr(blank + 1)) == code ? code : label;
}

void header(const graphs::Handover& h, GraphState& s) {
    s.usermean = static_cast<float>(h.usermean);
    // A scale that is 0 or not finite as a float is replaced by 1 below, but only once the header
    // was reached; after an earlier stop the copied value stays.
    s.userscale = static_cast<float>(h.userscale);
    s.largestexponent = static_cast<float>(h.largestexponent);
    s.byitem = asciiupper(trimblanks(h.byitem));
    s.rlowvalueRel = static_cast<float>(h.relativelow);
    s.rhighvalueRel = static_cast<float>(h.relativehigh);
    s.rlowvalueAbs = static_cast<float>(h.absolutelow);
    s.rhighvalueAbs = static_cast<float>(h.absolutehigh);
    // As the writer counts it: no user scale is one unit per logit.
    if (h.reached >= Reached::header && (s.userscale == 0 || !std::isfinite(s.userscale))) s.userscale = 1;
}

void items(const graphs::Handover& h, GraphState& s) {
    s.modeltypes = h.modeltypes.converted<std::int32_t>();
    s.itemgroups.resize(h.modeltypes.bound());
    for (std::int32_t i = 1; i <= s.itemgroups.bound(); ++i) s.itemgroups.set(i, i);
    s.dlogit = h.difficulties.converted<float>();
    s.topcategories = h.tops.converted<std::int32_t>();
    if (h.largestcategory) {
        // Poisson counts spread their probabilities beyond the top category.
        std::int32_t last = 0;
        for (std::int32_t i = 1; i <= s.modeltypes.bound(); ++i)
            if (graphmodel::modeltype(s.modeltypes[i]) == graphmodel::ModelType::poissoncounts)
                last = graphmodel::poissonLastCategory;
        // One slot for each category from 0 up: a largest category of 4 without a Poisson item
        // gives max(4, 0) + 1 = 5 slots. The model curves hand this vector to the score
        // computation as its working space, so its size must cover the longest item.
        s.pointprobabilities.assign(
            static_cast<std::size_t>(std::max(static_cast<std::int32_t>(*h.largestcategory), last)) + 1, 0.0);
    }
    s.thresholds = h.thresholds.mapped<float>(single);
    s.anchors = h.anchors.mapped<std::int32_t>(whole);
    // Must be stored before the labels are converted, because the conversion reads an item's
    // bottom category when a label is empty.
    s.bottomcategories = h.bottoms.converted<std::int32_t>();
    s.descriptions = h.descriptions;
    // An empty label shows the category's raw value.
    s.categorylabels = h.labels.mapped<std::string>([&s](std::int64_t i, std::int64_t k, const std::string& line) {
        const std::string label = codeonce(graphs::shownlabel(trimblanks(line)));
        // The category index counts from the bottom category: an empty label at index 2 of an item
        // whose bottom category is 1 becomes "3".
        return label.empty() ? std::to_string(static_cast<long long>(s.bottomcategories[i]) + k) : label;
    });
}

void testcurves(const graphs::Handover& h, GraphState& s) {
    if (h.reached < Reached::testcurves) return;
    // An absent count does not equal 0, so it passes this test and returns at the next check with
    // the buttons left as they were; only a count known to be 0, or missing test curves, hides
    // them.
    if (h.testcurvesmissing || h.testpointcount == 0) {
        // The test graphs' buttons go together: without test points none of them.
        s.controls.TCCButtonVisible = false;
        s.controls.TIFButtonVisible = false;
        s.controls.TRanButtonVisible = false;
        s.tgraphpresent = 0;
        return;
    }
    if (!h.testpointcount) return;
    s.tgraphpresent = 1;
    // Index 1 selects column 2, the expected score, and index 2 selects column 3, the information.
    // Low and high agree because each of these graphs has a single curve; column 1 holds the
    // measure.
    s.tgraphlow = {0, 2, 3};
    s.tgraphhigh = {0, 2, 3};
    s.testpoints = h.testpoints.mapped<float>(single);
    // Starting at 1 and rounding up at the end makes the maximum a whole number of at least 1: a
    // largest information of 2.3 gives 3, one of 0.4 gives 1.
    s.maxtinfo = 1;
    for (std::int32_t i = 1; i <= s.testpoints.rows(); ++i) s.maxtinfo = std::max(s.maxtinfo, s.testpoints(i, 3));
    s.maxtinfo = std::ceil(s.maxtinfo);
}

// An item listing more bins than counted raises the count.
void empiricalicc(const graphs::Handover& h, GraphState& s) {
    // The starting value for the largest mean-square, which the bins below may raise. It is also
    // set when the test curves are missing, even if the reading did not get as far as this
    // section.
    if (h.reached >= Reached::empiricalicc || h.testcurvesmissing) s.maxrinfo = 1;
    if (!h.iccbincount) return;
    const std::int32_t items = s.topcategories.bound();
    std::int32_t bins = static_cast<std::int32_t>(*h.iccbincount);
    for (BinGrid<float>* e : {&s.binrandomfirst, &s.binrandomsecond, &s.binrandomthird}) e->resize(0, 0);
    s.empranpresent = false;
    // With a count of zero or less there is nothing to fill: the three main grids take that count
    // as their bin bound, and the mean-square grids keep their single element.
    if (bins < 1) {
        for (BinGrid<float>* e : {&s.binmeasures, &s.binscores, &s.bincounts}) e->resize(bins, items);
        return;
    }
    // The first of two passes over the bins. It settles the final number of bins and whether any
    // bin has a count, both of which must be known before the grids are sized. With a count of 10
    // and an item that lists 12 bins, `bins` becomes 12.
    for (const std::vector<graphs::IccBin>& own : h.iccbins) {
        for (const graphs::IccBin& bin : own) {
            // The negated comparison skips a count that is not a number as well as zero and
            // negative ones; the second pass uses the same test, so both agree on which bins
            // count.
            if (!(static_cast<float>(bin.count) > 0)) continue;
            s.empranpresent = true;
            graphs::raisemaxinfo(static_cast<float>(bin.count), static_cast<float>(bin.first), s.maxrinfo);
        }
        bins = std::max(bins, static_cast<std::int32_t>(own.size()));
    }
    // Returning only here keeps the largest mean-square and the flag found in the first pass,
    // while the grids are neither sized nor filled.
    if (!h.binsread) return;
    for (BinGrid<float>* e : {&s.binmeasures, &s.binscores, &s.bincounts}) e->resize(bins, items);
    if (s.empranpresent)
        for (BinGrid<float>* e : {&s.binrandomfirst, &s.binrandomsecond, &s.binrandomthird}) e->resize(bins, items);
    // Items count from 1, so entry 0 of the lists is passed over; the second condition ends the
    // loop early when fewer lists than items were read.
    for (std::int32_t i = 1; i <= items && static_cast<std::size_t>(i) < h.iccbins.size(); ++i) {
        std::int32_t k = 0;
        for (const graphs::IccBin& bin : h.iccbins[static_cast<std::size_t>(i)]) {
            ++k;
            // Measure and observed score are stored before the count is tested, so a bin without a
            // count still has its place on the x axis, while its count and mean-squares stay as
            // the resize left them.
            s.binmeasures.set(k, i, static_cast<float>(bin.x));
            s.binscores.set(k, i, static_cast<float>(bin.observed));
            if (!(static_cast<float>(bin.count) > 0)) continue;
            s.bincounts.set(k, i, static_cast<float>(bin.count));
            s.binrandomfirst.set(k, i, static_cast<float>(bin.first));
            s.binrandomsecond.set(k, i, static_cast<float>(bin.second));
            s.binrandomthird.set(k, i, static_cast<float>(bin.third));
        }
    }
}

void frequencies(const graphs::Handover& h, GraphState& s) {
    if (h.categoryrowcount) s.allcats = static_cast<std::int32_t>(*h.categoryrowcount);
    s.empcatmeas = h.categorymeasures.mapped<float>(single);
    s.empcatcnt = h.categorycounts.mapped<float>(single);
    if (h.optioncodecount) {
        const std::int32_t codes = static_cast<std::int32_t>(*h.optioncodecount);
        const std::size_t width = static_cast<std::size_t>(h.optioncodewidth);
        s.categs = codes;
        s.catcodes.resize(codes);
        for (std::int32_t i = 1; i <= codes; ++i) {
            const std::size_t from = static_cast<std::size_t>(i - 1) * width;
            // The code line is cut into fields of equal width: with a width of 5, code 3 starts at
            // position 10. The start is compared with the length first because `substr` throws
            // when it lies past the end; a line that is too short gives empty codes, and a last
            // field cut short is kept as it is.
            s.catcodes.set(i, from < h.optioncodeline.size() ? h.optioncodeline.substr(from, width) : "");
        }
    }
    s.alloptref = h.optionblocks.converted<std::int32_t>();
    s.empoptmeas = h.optionmeasures.mapped<float>(single);
    s.empoptcnt = h.optioncounts.mapped<float>(single);
}

void testrandomness(const graphs::Handover& h, GraphState& s) {
    if (h.tail) {
        // A high end below the low end stays in place when no bin was read; the first bin replaces
        // both.
        s.randomnesshigh = -1;
        s.randomnesslow = 0;
        s.trmaxrinfo = 1;
    }
    s.randomnessmeasures = h.randomnessx.converted<float>();
    s.randomnesscounts = h.randomnesscounts.converted<float>();
    s.randomnessfirst = h.randomnessfirst.converted<float>();
    s.randomnesssecond = h.randomnesssecond.converted<float>();
    s.randomnessthird = h.randomnessthird.converted<float>();
    // The first bin sets both ends instead of being compared with them, which keeps the starting
    // values out of the range: a single bin at 2.5 gives 2.5 to 2.5, where a minimum taken with 0
    // would give a low end of 0.
    for (std::int32_t b = 1; b <= h.randomnessread; ++b) {
        const float x = s.randomnessmeasures[b];
        s.randomnesshigh = b == 1 ? x : std::max(s.randomnesshigh, x);
        s.randomnesslow = b == 1 ? x : std::min(s.randomnesslow, x);
        // A bin without a count has no mean-square.
        graphs::raisemaxinfo(s.randomnesscounts[b], s.randomnessfirst[b], s.trmaxrinfo);
    }
}

void dif(const graphs::Handover& h, GraphState& s) {
    if (!h.difclasscount) return;
    const std::int32_t d = static_cast<std::int32_t>(*h.difclasscount);
    s.difnumber = d;
    // Labels are taken only when there are as many class lines as the count says. The lists then
    // have two rows more than classes: with 3 classes, row 4 is the whole sample and row 5 the
    // model curve.
    if (d >= 1 && h.difclasslines.bound() == d) {
        for (List<std::string>* t : {&s.diflabel, &s.difcode}) t->resize(d + 2);
        s.difcurveselect.resize(d + 2);
        for (std::int32_t i = 1; i <= d; ++i) {
            std::string text = graphs::shownlabel(trimblanks(h.difclasslines[i]));
            // An empty class line becomes a blank in quotes. Its code keeps the quotes, because
            // the test below finds a blank right after the first one.
            if (text.empty()) text = "\" \"";
            s.diflabel.set(i, stripquotes(text));
            // A code in double quotes loses them when no blank stands inside them.
            if (text.size() > 2 && text.front() == '"' && text.back() == '"' && text[1] != ' ' &&
                text[text.size() - 2] != ' ')
                text = text.substr(1, text.size() - 2);
            // The code may differ from the label stored above. The test looks just at the
            // characters next to the quotes, so "A B" in quotes loses them, while "A " in quotes
            // keeps them.
            s.difcode.set(i, text);
            s.difcurveselect.set(i, true);
        }
        s.diflabel.set(d + 2, "Model curve");
        s.difcode.set(d + 2, "Model");
        s.diflabel.set(d + 1, "Empirical: All");
        s.difcode.set(d + 1, "All");
        s.difcurveselect.set(d + 1, true);
        s.difcurveselect.set(d + 2, true);
        if (h.diftitle) s.pdif = graphs::shownlabel(trimblanks(*h.diftitle));
    }
    // Start and width of the bins are needed before the rows, whose measures are computed from
    // them.
    s.bdmin = static_cast<float>(h.difbinlow);
    s.bdslot = static_cast<float>(h.difbinwidth);
    if (!h.difrowcount) return;
    const std::int32_t rows = static_cast<std::int32_t>(*h.difrowcount);
    s.bdcount.resize(rows);
    s.bdscore.resize(rows);
    s.bdmeas.resize(rows);
    // Sized from the rows: the largest item they name.
    s.bdplaceitems = 0;
    s.bdplacerows.clear();
    std::int32_t r = 0;
    for (const graphs::DifRow& row : h.difrows) {
        ++r;
        const std::int32_t g = static_cast<std::int32_t>(row.item), c = static_cast<std::int32_t>(row.difclass);
        // The map creates the pair (0, 0) for an item and class met for the first time. Rows count
        // from 1, so a first row of 0 means not yet set: rows 4, 5 and 6 of one pair end as (4,
        // 6).
        auto& place = s.bdplacerows[{g, c}];
        if (place.first == 0) place.first = r;
        place.second = r;
        s.bdplaceitems = std::max(s.bdplaceitems, g);
        // Computed in double and rounded once: a start of -3, a width of 0.5 and bin 4 give -1.
        s.bdmeas.set(r, static_cast<float>(static_cast<double>(s.bdslot) * static_cast<double>(row.bin) + s.bdmin));
        s.bdcount.set(r, static_cast<std::int32_t>(row.count));
        s.bdscore.set(r, static_cast<std::int32_t>(row.score));
    }
}

}  // namespace

void fromhandover(const graphs::Handover& h, GraphState& s) {
    header(h, s);
    items(h, s);
    testcurves(h, s);
    empiricalicc(h, s);
    frequencies(h, s);
    testrandomness(h, s);
    dif(h, s);
}

// The ends are passed from the state after `header` has rounded them, so the repair judges the
// same floats the axes are built from.
void repairranges(GraphState& s) {
    graphs::repairranges(s.rlowvalueRel, s.rhighvalueRel, s.rlowvalueAbs, s.rhighvalueAbs);
}

void onlyonce(graphs::LineSource& lines, EngineHost& host, GraphState& s) {
    graphs::Handover h;
    const std::optional<graphs::ReadStop> stop = graphs::readhandover(lines, kRules, h);
    fromhandover(h, s);
    if (!stop) {
        repairranges(s);
        return;
    }
    // Every kind of stop ends the program: two throw inside their case, and a mismatch leaves the
    // switch for the message below it.
    switch (stop->kind) {
        case graphs::ReadStop::Kind::notenoughdata:
            host.message("Graphs: Not enough data in " + s.bignamef + " - please email your control and data file to " +
                             kSupportsite,
                         s.apptitle);
            // Nothing drawn from half a file: the box is the last word.
            throw EndProgram{1};
        case graphs::ReadStop::Kind::itemcounts: {
            // A number that is not negative gets a blank where the minus sign would stand: 12
            // becomes " 12", and -1 stays "-1".
            auto number = [](std::int64_t v) { return v < 0 ? std::to_string(v) : " " + std::to_string(v); };
            host.message("cratemij: " + number(stop->items) + " catmaxij: " + number(stop->tops),
                         std::string("Please report this bug to ") + kSupportsite);
            throw EndProgram{1};
        }
        case graphs::ReadStop::Kind::mismatch: break;
    }
    host.message("Mismatch at " + stop->marker + " l$=" + trimblanks(stop->line), exenameversion(s.exename));
    throw EndProgram{1};
}

}  // namespace kelvor::plotmill32
