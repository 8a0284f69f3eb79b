/*
 * Reads the handover's lines in one forward pass into GraphData, whose contents and section order
 * must follow the sequence fixed in read(), since nothing looks back. Sizes read early govern what
 * follows: the item count, the top categories and the number of DIF classes set the storage and
 * the loops of later sections. A wrong or missing line throws Stop, which readhandover turns into
 * a ReadFailure; at certain section boundaries the data may end early and still count as a
 * successful reading. The axis ranges are repaired only after such a success.
 */
#include "tools/graphs/enhanced/engine/reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "common/supportsite.h"
#include "common/textutil.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/strings.h"
#include "tools/graphs/handover/linesource.h"
#include "tools/graphs/handover/numbers.h"
#include "tools/graphs/handover/sections.h"
#include "tools/graphs/model/categoryprobs.h"

namespace kelvor::plotmill64 {

namespace {

namespace sections = graphs::sections;

using graphs::linevalue;
using graphs::wholepart;

// Ends the reading; carries the message.
struct Stop {
    // The finished text, which readhandover passes on unchanged as the ReadFailure.
    std::string message;
};

// The largest exponent the probability arithmetic takes.
constexpr double kLargestExponent = 88;
// The highest category a rating scale can have.
constexpr std::int64_t kLargestCategory = 32767;

// Serves a single reading: items_, discrimination_ and marker_ carry over from one section to the
// next and are not reset, so a second read() on the same object would start with leftovers. It
// holds references only, and the line source, data and version text must outlive it.
class Reader {
public:
    Reader(graphs::LineSource& lines, GraphData& g, const std::string& appversion)
        : lines_(lines), g_(g), appversion_(appversion) {}

    void read();

private:
    // The next line; none left ends the reading with the end-of-data message.
    std::string next() {
        std::string line;
        if (!lines_.next(line)) notenoughdata();
        return line;
    }
    [[noreturn]] void notenoughdata() const {
        throw Stop{"Graphs " + appversion_ + ": Not enough data in " + g_.bignamef +
                   " - please email your control and data file to " + kSupportsite};
    }
    // A count of things the rest of the file must hold (`available` of
    // them): a negative one is no count, a larger one a file that ends early.
    void fits(std::int64_t count, std::size_t available, const std::string& line) const {
        // The two failures read differently to the user: a negative count names the offending
        // line, while a count of 50 with 20 available is reported as missing data. Testing this
        // before any resize keeps a corrupt count from asking for huge storage.
        if (count < 0) mismatch(line);
        if (!graphs::countfits(count, available)) notenoughdata();
    }
    bool atend() const { return lines_.atend(); }

    // Reads a marker line: its first characters must be `marker`, in any case.
    void section(const std::string& marker) {
        // The marker stays set after the check, so that a bad value further down is reported under
        // the section it stands in. Only the start of the line is compared, and text after the
        // marker is ignored.
        marker_ = marker;
        const std::string line = next();
        if (asciilower(line.substr(0, marker.size())) != asciilower(marker)) mismatch(line);
    }
    [[noreturn]] void mismatch(const std::string& line) const {
        throw Stop{"Mismatch at " + marker_ + " l$=" + trimwhite(line)};
    }

    double value(const std::string& line) const {
        // A number beyond the range of a double is reported with its line instead of being carried
        // on as an infinite or cut-off value.
        bool beyond = false;
        const double v = linevalue(line, &beyond);
        if (beyond) mismatch(line);
        return v;
    }
    double nextvalue() { return value(next()); }
    std::int64_t nextwhole() { return wholepart(nextvalue()); }
    // A count that sizes storage: not negative, and no more things than the
    // lines left can hold when each takes `linesper` lines.
    std::int64_t nextcount(std::size_t linesper = 1) {
        const std::string line = next();
        const std::int64_t count = wholepart(value(line));
        // The count line has already been taken, so only the lines after it are counted. With 10
        // of them left and linesper 3, the division gives 3, and a count of 4 ends the reading.
        fits(count, lines_.linesleft() / linesper, line);
        return count;
    }
    // A section's item count, which must be that of kModels.
    std::int64_t itemcount() {
        const std::string line = next();
        const std::int64_t count = wholepart(value(line));
        if (count != items_) mismatch(line);
        return count;
    }
    // The second count of kThresholds and kAnchors: no top category above it.
    std::int64_t categorycount() {
        const std::string line = next();
        const std::int64_t m = wholepart(value(line));
        // With top categories 2 and 4, a count of 3 is a mismatch and 4 passes. The callers size
        // their tables with this count and then loop to each item's own top category, so the check
        // is what keeps those loops inside the columns.
        if (m < 0 || m > kLargestCategory) mismatch(line);
        for (std::int64_t i = 1; i <= g_.catmaxIj.bound(); ++i)
            if (g_.catmaxIj[i] > m) mismatch(line);
        return m;
    }
    // The value after the comma line's first, second comma.
    void commaline(double count, double& maxinfo, double& first, double& second, double& third) {
        const std::string line = next();
        bool beyond = false;
        const graphs::CommaValues v = graphs::commavalues(line, &beyond);
        if (beyond) mismatch(line);
        first = v.first;
        second = v.second;
        third = v.third;
        // Keeps the largest ratio of first value to count met so far, written as a product so that
        // the division happens only for a positive count. With maxinfo 1, count 4 and first 6, 4
        // is below 6 and maxinfo becomes 1.5.
        if (count > 0 && count * maxinfo < v.first) maxinfo = v.first / count;
    }

    void readmiddle();
    void readtail();
    void header();
    void models();
    bool itemdifficulties();
    void testcurves();
    void categorylabels();
    void empiricalicc();
    void categoryfrequencies();
    void optionfrequencies();
    void testrandomness();
    void difclasses();
    void difbins();
    void uniformdif();

    // Poisson counts spread their probabilities beyond the top category.
    std::int64_t poissonlast() const {
        // One item of type 2 is enough, because the list sized with this result is shared by all
        // items. Without such an item the 0 leaves the size to the category count.
        for (std::int64_t i = 1; i <= g_.modeltypeIj.bound(); ++i)
            if (g_.modeltypeIj[i] == 2) return graphmodel::poissonLastCategory;
        return 0;
    }

    graphs::LineSource& lines_;
    GraphData& g_;
    const std::string& appversion_;
    // The section being read, named in mismatch messages; code that reads a marker line without
    // section() must set it by hand.
    std::string marker_;
    // Set by models() and compared in itemcount(), so it must be read before any later item
    // section.
    std::int64_t items_ = 0;
    std::vector<double> discrimination_;  // kModels: per item, from 1
};

void Reader::header() {
    // A largest exponent beyond a double is held to one the arithmetic can
    // use; the numbers the axes are built from must be within their counts.
    // The header lines have no marker of their own.
    marker_ = "header";
    // Reads a header number that must pass headerfits; the failing line is quoted in the message.
    // The exponent below is read without it, because an excessive value there is lowered and not
    // refused.
    auto measure = [this]() {
        const std::string line = next();
        const double v = linevalue(line);
        if (!graphs::headerfits(v)) mismatch(line);
        return v;
    };
    g_.umeanSj = measure();
    g_.uscaleSj = measure();
    {
        bool beyond = false;
        const double v = linevalue(next(), &beyond);
        g_.maxexpSj = beyond ? kLargestExponent : v;
    }
    g_.byitem = asciiupper(trimwhite(next()));
    g_.rlowvalueRel = measure();
    g_.rhighvalueRel = measure();
    g_.rlowvalueAbs = measure();
    g_.rhighvalueAbs = measure();
    // A scale of zero or one that is not finite is replaced by 1, which leaves measures multiplied
    // or divided by it unchanged.
    if (g_.uscaleSj == 0 || !std::isfinite(g_.uscaleSj)) g_.uscaleSj = 1;
    if (!std::isfinite(g_.maxexpSj) || g_.maxexpSj > kLargestExponent) g_.maxexpSj = kLargestExponent;
}

void Reader::models() {
    section(sections::kModels);
    {
        const std::string line = next();
        items_ = wholepart(value(line));
        if (items_ < 1) mismatch(line);
        // Each item takes at least one line, so the lines left are an upper limit for the count;
        // this must come before the three resizes.
        fits(items_, lines_.linesleft(), line);
    }
    g_.modeltypeIj.resize(items_);
    g_.cratemij.resize(items_);
    // One element more than the items, because index 0 is unused and items count from 1. The zeros
    // remain for items whose type is neither 1 nor 2.
    discrimination_.assign(std::size_t(items_) + 1, 0.0);
    for (std::int64_t i = 1; i <= items_; ++i) {
        // A count model's discrimination follows its type after a comma;
        // without one it is 1. Other models keep none.
        const std::string line = next();
        bool beyond = false;
        const graphs::CommaValues v = graphs::commavalues(line, &beyond);
        if (beyond) mismatch(line);
        g_.modeltypeIj.set(i, wholepart(v.first));
        if (g_.modeltypeIj[i] == 1 || g_.modeltypeIj[i] == 2) discrimination_[std::size_t(i)] = v.hassecond ? v.second : 1.0;
        // Starts as the identity, item i at place i; its length is what the top category count is
        // compared with later.
        g_.cratemij.set(i, i);
    }
}

// kDifficulties and the model sections after it; false when the file ends right
// after the kDifficulties line.
bool Reader::itemdifficulties() {
    section(sections::kDifficulties);
    if (atend()) {
        g_.dlogit.resize(0);
        return false;
    }
    const std::int64_t n = itemcount();
    g_.dlogit.resize(n);
    for (std::int64_t i = 1; i <= n; ++i) g_.dlogit.set(i, nextvalue());

    section(sections::kTopCategories);
    {
        const std::string line = next();
        const std::int64_t count = wholepart(value(line));
        // Checked against the length of cratemij and not through itemcount(), so that a difference
        // is reported with both numbers and not as an ordinary mismatch.
        if (count != g_.cratemij.bound())
            throw Stop{"cratemij: " + std::to_string(g_.cratemij.bound()) + " catmaxij: " + std::to_string(count) +
                       "\nPlease report this bug to " + kSupportsite};
        g_.catmaxIj.resize(count);
        for (std::int64_t i = 1; i <= count; ++i) {
            const std::string top = next();
            const std::int64_t k = wholepart(value(top));
            if (k < 0) mismatch(top);
            g_.catmaxIj.set(i, k);
        }
    }

    section(sections::kThresholds);
    {
        const std::int64_t n5 = itemcount();
        const std::int64_t m = categorycount();
        // Takes the larger of the two lengths: a rating scale needs the file's category count,
        // while an item of type 2 needs places up to poissonLastCategory even if the file's count
        // is small.
        g_.eSj.resize(std::max<std::int64_t>(m, poissonlast()));
        g_.catlogitSj.resize(n5, m);
        g_.catnamesj.resize(n5, m);
        for (std::int64_t i = 1; i <= n5; ++i) {
            // Category 0 keeps the count models' discrimination.
            if (std::size_t(i) < discrimination_.size()) g_.catlogitSj.set(i, 0, discrimination_[std::size_t(i)]);
            // Only the item's own thresholds are in the file, without filler up to m. An item with
            // top category 2 takes two lines even when m is 4, and its places 3 and 4 are left
            // unset.
            for (std::int64_t k = 1; k <= g_.catmaxIj[i]; ++k) g_.catlogitSj.set(i, k, nextvalue());
        }
    }

    section(sections::kAnchors);
    {
        const std::int64_t n6 = itemcount();
        const std::int64_t m = categorycount();
        g_.catanchorIj.resize(n6, m);
        for (std::int64_t i = 1; i <= n6; ++i)
            for (std::int64_t k = 1; k <= g_.catmaxIj[i]; ++k) g_.catanchorIj.set(i, k, nextwhole());
    }

    section(sections::kCategoryOrder);
    {
        const std::int64_t n7 = itemcount();
        g_.Catbottomj.resize(n7);
        for (std::int64_t i = 1; i <= n7; ++i) g_.Catbottomj.set(i, nextwhole());
    }

    section(sections::kDescriptions);
    {
        const std::int64_t n8 = itemcount();
        g_.descCj.resize(n8);
        for (std::int64_t i = 1; i <= n8; ++i) g_.descCj.set(i, graphs::shownlabel(next()));
    }
    return true;
}

void Reader::testcurves() {
    // Each row takes three lines, one per column. With a count of 0 the column assignments, the
    // table and the maximum are all left as they were.
    const std::int64_t p = nextcount(3);
    if (p == 0) return;
    g_.tgraphlow.set(1, 2);
    g_.tgraphhigh.set(1, 2);
    g_.tgraphlow.set(2, 3);
    g_.tgraphhigh.set(2, 3);
    g_.tgraphdataj.resize(p, 3);
    // The maximum of the third column starts at 1 and is rounded up after the loop, so it is at
    // least 1: a largest value of 0.4 gives 1, and 2.3 gives 3.
    g_.maxtinfo = 1;
    for (std::int64_t row = 1; row <= p; ++row) {
        for (std::int64_t column = 1; column <= 3; ++column) g_.tgraphdataj.set(row, column, nextvalue());
        if (g_.tgraphdataj(row, 3) > g_.maxtinfo) g_.maxtinfo = g_.tgraphdataj(row, 3);
    }
    g_.maxtinfo = std::ceil(g_.maxtinfo);
}

void Reader::categorylabels() {
    section(sections::kCategoryLabels);
    for (std::int64_t i = 1; i <= g_.catnamesj.rows(); ++i)
        for (std::int64_t k = 0; k <= g_.catmaxIj[i]; ++k) {
            // An empty label shows the category's raw value.
            const std::string label = graphs::shownlabel(trimwhite(next()));
            // The bottom category is added because k counts from 0: with a bottom of 1, an
            // unlabelled k of 2 shows as 3. This is why the category order section has to be read
            // earlier.
            g_.catnamesj.set(i, k, label.empty() ? std::to_string(g_.Catbottomj[i] + k) : label);
        }
}

void Reader::empiricalicc() {
    const std::int64_t b = nextcount(3);
    const std::int64_t ni = g_.catmaxIj.bound();
    for (BinGrid<double>* e : {&g_.edata1j, &g_.edata2j, &g_.edata3j}) e->resize(b, ni);
    for (BinGrid<double>* e : {&g_.edata4j, &g_.edata4j1, &g_.edata4j2}) e->resize(0, 0);
    if (b <= 0) {
        // No curves: the items' "*" lines stand before kEmpiricalEnd.
        marker_ = sections::kEmpiricalEnd;
        // The end line can't be read with section() here, since the number of list ends before it
        // is open and the loop has already taken the line that stops it.
        std::string line = next();
        while (line == sections::kListEnd) line = next();
        const std::string_view end = sections::kEmpiricalEnd;
        if (asciilower(line.substr(0, end.size())) != end) mismatch(line);
        return;
    }
    bool sized = false;
    for (std::int64_t i = 1; i <= ni; ++i) {
        std::int64_t j = 0;
        std::string line = next();
        while (line != sections::kListEnd) {
            ++j;
            // Tested before anything is stored, so an item with more than b bins can't write past
            // the rows. An item may have fewer; its remaining bins are left unset.
            if (j > b) mismatch(line);
            g_.edata1j.set(j, i, value(line));
            g_.edata2j.set(j, i, nextvalue());
            const double count = nextvalue();
            // A bin without observations takes three lines, and the comma line follows only after
            // a positive count. Reading it regardless would take the next bin's first line and
            // shift everything after it.
            if (count > 0) {
                // The three grids get their full size at the first bin with a count and stay empty
                // when there is none. The flag is needed because a second resize could disturb
                // bins already filled.
                if (!sized) {
                    for (BinGrid<double>* e : {&g_.edata4j, &g_.edata4j1, &g_.edata4j2}) e->resize(b, ni);
                    sized = true;
                }
                g_.edata3j.set(j, i, count);
                double first = 0, second = 0, third = 0;
                commaline(count, g_.maxrinfo, first, second, third);
                g_.edata4j.set(j, i, first);
                g_.edata4j1.set(j, i, second);
                g_.edata4j2.set(j, i, third);
                if (first != 0) g_.hideRandomnessButton = false;
            }
            line = next();
        }
    }
    section(sections::kEmpiricalEnd);
}

void Reader::categoryfrequencies() {
    const std::int64_t c = nextcount(2);
    const std::int64_t rows = nextcount();
    g_.allcats = rows;
    next();  // read and not used
    g_.empcatcnt.resize(rows, c);
    g_.empcatmeas.resize(rows, c);
    for (std::int64_t r = 1; r <= rows; ++r) {
        std::int64_t k = 0;
        std::string line = next();
        // A line starting with an asterisk ends the row, which may hold fewer than c pairs. An
        // empty line does not end it and is read as a value.
        while (line.empty() || line[0] != '*') {
            ++k;
            if (k > c) mismatch(line);
            g_.empcatmeas.set(r, k, value(line));
            g_.empcatcnt.set(r, k, nextvalue());
            line = next();
        }
    }
}

void Reader::optionfrequencies() {
    const std::int64_t c = nextcount();
    if (c <= 0) {
        // Both ways out take the test randomness marker, so testrandomness() begins directly at
        // its count.
        section(sections::kTestRandomness);
        return;
    }
    const std::int64_t rows = nextcount();
    const std::int64_t q = nextcount();
    const std::string categsline = next();
    g_.categs = wholepart(value(categsline));
    const std::int64_t width = nextcount();
    // A code field of `width` characters per category: no more fields than
    // the code line and the rest of the file could hold.
    const std::string codeline = next();
    fits(g_.categs, codeline.size() + lines_.linesleft(), categsline);
    g_.catcodes.resize(g_.categs);
    // Fields are cut by position, counted from 1: with a width of 2, the third code starts at
    // character 5.
    for (std::int64_t m = 1; m <= g_.categs; ++m) g_.catcodes.set(m, Mid(codeline, (m - 1) * width + 1, width));
    g_.alloptref.resize(rows);
    g_.empoptmeas.resize(q, c);
    g_.empoptcnt.resize(q, c);
    std::int64_t filled = 0;
    for (std::int64_t r = 1; r <= rows; ++r) {
        std::string line = next();
        if (!line.empty() && line[0] == '*') {
            // A row with an immediate asterisk has no data and refers to 0; the others are
            // numbered in sequence. Three rows of which the second is empty give 1, 0, 2, so the
            // two tables need only q rows.
            g_.alloptref.set(r, 0);
            continue;
        }
        ++filled;
        if (filled > q) mismatch(line);
        g_.alloptref.set(r, filled);
        std::int64_t k = 0;
        while (line.empty() || line[0] != '*') {
            ++k;
            if (k > c) mismatch(line);
            g_.empoptmeas.set(filled, k, value(line));
            g_.empoptcnt.set(filled, k, nextvalue());
            line = next();
        }
    }
    section(sections::kTestRandomness);
}

void Reader::testrandomness() {
    const std::int64_t k = nextcount();
    for (List<double>* t : {&g_.trdata1j, &g_.trdata3j, &g_.trdata4j, &g_.trdata4j1, &g_.trdata4j2}) t->resize(k);
    if (k <= 0) {
        section(sections::kRandomnessEnd);
        return;
    }
    std::int64_t bin = 0;
    std::string line = next();
    // An asterisk anywhere in the line ends the bins, and that line is used up, so the next read
    // meets the DIF class marker. Unlike the item bins, each bin here has its comma line even when
    // its count is 0.
    while (line.find('*') == std::string::npos) {
        ++bin;
        if (bin > k) mismatch(line);
        g_.trdata1j.set(bin, value(line));
        const double count = nextvalue();
        g_.trdata3j.set(bin, count);
        double first = 0, second = 0, third = 0;
        commaline(count, g_.trmaxrinfo, first, second, third);
        g_.trdata4j.set(bin, first);
        g_.trdata4j1.set(bin, second);
        g_.trdata4j2.set(bin, third);
        line = next();
    }
}

void Reader::difclasses() {
    const std::int64_t d = nextcount();
    g_.difnumber = d;
    if (d <= 0) return;
    // Two further entries follow the classes: with d = 2 the model is 3, the whole sample 4, and
    // the two curve lists hold 2 + 4 = 6 places.
    g_.difmodel = d + 1;
    g_.difempiricalall = d + 2;
    g_.difcode.resize(g_.difempiricalall);
    g_.diflabel.resize(g_.difempiricalall);
    g_.difcurveselect.resize(g_.difnumber + g_.difempiricalall);
    g_.difcurvetype.resize(g_.difnumber + g_.difempiricalall);
    for (std::int64_t c = 1; c <= d; ++c) {
        const std::string s = graphs::shownlabel(trimwhite(next()));
        g_.difcode.set(c, dequote(s));
        g_.diflabel.set(c, dequote(s));
    }
    g_.difcode.set(g_.difmodel, "Model curve");
    g_.difcode.set(g_.difempiricalall, "Empirical: All Sample");
    g_.diflabel.set(g_.difmodel, "Model");
    g_.diflabel.set(g_.difempiricalall, "All Sample");
    g_.pdif = graphs::shownlabel(trimwhite(next()));
}

void Reader::difbins() {
    const std::int64_t n = nextcount();
    g_.bdmin = nextvalue();
    g_.bdslot = nextvalue();
    g_.bdcount.resize(n);
    g_.bdscore.resize(n);
    g_.bdmeas.resize(n);
    g_.bdplaceitems = g_.dlogit.bound();
    g_.bdplaceclasses = g_.difnumber;
    g_.bdplacerows.clear();
    for (std::int64_t r = 1; r <= n; ++r) {
        const std::string line = next();
        std::string fields[5];
        std::size_t start = 0;
        // The first four fields must each end in a tab; the fifth takes the rest of the line.
        for (int f = 0; f < 4; ++f) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos) mismatch(line);
            fields[f] = line.substr(start, tab - start);
            start = tab + 1;
        }
        fields[4] = line.substr(start);
        const std::int64_t a = wholepart(value(fields[0])), b = wholepart(value(fields[1]));
        if (a < 1 || a > g_.bdplaceitems || b < 1 || b > g_.bdplaceclasses) mismatch(line);
        auto& place = g_.bdplacerows[{a, b}];
        // Rows count from 1, so a 0 means this item and class have not been met before. The first
        // row is then kept while the second moves on to the latest row of the pair.
        if (place.first == 0) place.first = r;
        place.second = r;
        // The file gives a slot number, not a measure: slot 3 with a slot width of 0.5 and a
        // minimum of -2 becomes -0.5.
        g_.bdmeas.set(r, static_cast<double>(wholepart(value(fields[2]))) * g_.bdslot + g_.bdmin);
        g_.bdcount.set(r, wholepart(value(fields[3])));
        g_.bdscore.set(r, wholepart(value(fields[4])));
    }
}

void Reader::uniformdif() {
    const std::int64_t items = g_.dlogit.bound();
    g_.uniformdif.resize(items, g_.difnumber);
    for (std::int64_t i = 1; i <= items; ++i)
        for (std::int64_t d = 1; d <= g_.difnumber; ++d) {
            // The data may stop at any point of this table: what was read stays, the rest is left
            // unset, and the reading still succeeds without the end marker.
            if (atend()) return;
            g_.uniformdif.set(i, d, nextvalue());
        }
    section(sections::kDifEnd);
}

void Reader::read() {
    header();
    models();
    // When the data ends right after the difficulties marker, the middle is skipped, and
    // readtail() sets its starting maximum and returns at once, so this counts as a success.
    if (itemdifficulties()) readmiddle();
    readtail();
}

// From the test curves to the option frequencies.
void Reader::readmiddle() {
    section(sections::kTestCurves);
    if (atend()) {
        g_.maxrinfo = 1;
        section(sections::kCategoryCounts);  // meets the end of the data
    }
    testcurves();
    categorylabels();

    section(sections::kEmpiricalIcc);
    g_.maxrinfo = 1;
    if (!atend()) empiricalicc();

    section(sections::kCategoryCounts);
    if (!atend()) {
        categoryfrequencies();
        section(sections::kOptionCounts);
        if (!atend()) optionfrequencies();
    }
}

// From the test randomness on: also reached when the file ended after kDifficulties.
void Reader::readtail() {
    g_.trmaxrinfo = 1;
    if (atend()) return;
    testrandomness();
    if (atend()) return;
    section(sections::kDifClasses);
    if (atend()) {
        g_.difnumber = 0;
        return;
    }
    difclasses();
    section(sections::kDifBins);
    // With no classes the bins have no lines at all, not even a count, and the next marker follows
    // directly.
    if (g_.difnumber > 0) difbins();
    section(sections::kUniformDif);
    if (atend()) return;
    uniformdif();
}

}  // namespace

// The absolute range becomes symmetric only if it spans zero and its ends differ in size by at
// most 1: -4.5 to 5 becomes -5 to 5, while -3 to 6 stays. The relative range is made symmetric in
// each case, -2 to 5 becoming -5 to 5. The first two lines must come first, because mirroring a
// range of 0 to 0 would leave it without width.
void repairranges(GraphData& g) {
    if (g.rlowvalueAbs >= g.rhighvalueAbs) g.rhighvalueAbs = g.rlowvalueAbs + 1;
    if (g.rlowvalueRel >= g.rhighvalueRel) g.rhighvalueRel = g.rlowvalueRel + 1;
    if (g.rhighvalueAbs > 0 && g.rlowvalueAbs < 0 && std::fabs(g.rhighvalueAbs + g.rlowvalueAbs) <= 1) {
        if (g.rhighvalueAbs > -g.rlowvalueAbs) g.rlowvalueAbs = -g.rhighvalueAbs;
        else g.rhighvalueAbs = -g.rlowvalueAbs;
    }
    if (g.rhighvalueRel > -g.rlowvalueRel) g.rlowvalueRel = -g.rhighvalueRel;
    else g.rhighvalueRel = -g.rlowvalueRel;
}

// Returns nullopt on success. After a failure, g keeps whatever was stored before the bad line and
// its ranges are not repaired. Exceptions other than Stop pass through to the caller.
std::optional<ReadFailure> readhandover(graphs::LineSource& lines, GraphData& g, const std::string& appversion) {
    try {
        Reader(lines, g, appversion).read();
    } catch (const Stop& stop) {
        return ReadFailure{stop.message};
    }
    repairranges(g);
    return std::nullopt;
}

}  // namespace kelvor::plotmill64
