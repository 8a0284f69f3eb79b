#include "tools/graphs/handover/reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "common/numbertext.h"
#include "common/textutil.h"
#include "tools/graphs/handover/linesource.h"
#include "tools/graphs/handover/numbers.h"
#include "tools/graphs/handover/sections.h"
#include "tools/graphs/model/modeltype.h"

namespace kelvor::graphs {

namespace {

// Ends the reading; carries why.
struct Stopped {
    ReadStop stop;
};

// The highest category a rating scale can have.
constexpr std::int64_t kLargestCategory = 32767;

class Reader {
public:
    Reader(LineSource& lines, const ReadRules& rules, Handover& h) : lines_(lines), rules_(rules), h_(h) {}

    void read();

private:
    bool atend() const { return lines_.atend(); }
    // The next line into line_; none left stops with "Not enough data".
    void next() {
        if (!lines_.next(line_)) notenoughdata();
    }
    [[noreturn]] static void notenoughdata() { throw Stopped{{ReadStop::Kind::notenoughdata, {}, {}, 0, 0}}; }
    [[noreturn]] void mismatch(const std::string& line) const {
        throw Stopped{{ReadStop::Kind::mismatch, marker_, line, 0, 0}};
    }
    [[noreturn]] void mismatch() const { mismatch(line_); }

    bool begins(const std::string& line, std::string_view text) const {
        if (line.size() < text.size()) return false;
        const std::string head = line.substr(0, text.size());
        return rules_.anycase ? asciilower(head) == asciilower(std::string(text)) : head == text;
    }
    bool begins(std::string_view text) const { return begins(line_, text); }
    // The next line must begin with `marker`, and the line after it must
    // not: a doubled marker line would be read as the section's first value.
    void marker(const char* marker, Reached reached) {
        marker_ = marker;
        next();
        if (!begins(marker)) mismatch();
        if (const std::string following = lines_.peek(); begins(following, marker)) mismatch(following);
        h_.reached = reached;
    }

    // A number as the rules read it, with nothing refused.
    double parse(const std::string& text, bool* beyond = nullptr) const {
        return rules_.single ? leadingnumber(text) : linevalue(text, beyond);
    }
    // A number beyond the rules' precision is no number the graphs can use.
    bool usable(double v, bool beyond) const { return rules_.single ? std::isfinite(static_cast<float>(v)) : !beyond; }
    // The leading number of `text`; one beyond the precision is a mismatch
    // on `text`.
    double value(const std::string& text) const {
        bool beyond = false;
        const double v = parse(text, &beyond);
        if (!usable(v, beyond)) mismatch(text);
        return v;
    }
    double value() const { return value(line_); }
    double nextvalue() {
        next();
        return value();
    }
    // The whole number of `text`; one the rules refuse is a mismatch on `shown`.
    std::int64_t whole(const std::string& text, const std::string& shown) const {
        if (!rules_.single) return wholepart(value(text));
        const double w = std::nearbyint(leadingnumber(text));  // halves to even
        if (!(w >= std::numeric_limits<std::int32_t>::min() && w <= std::numeric_limits<std::int32_t>::max()))
            mismatch(shown);
        return static_cast<std::int64_t>(w);
    }
    std::int64_t whole(const std::string& text) const { return whole(text, text); }
    std::int64_t nextwhole() {
        next();
        return whole(line_);
    }
    // A count of things the rest of the file must hold: the file has ended
    // early when it cannot.
    static void fits(std::int64_t count, std::size_t available) {
        if (!countfits(count, available)) notenoughdata();
    }
    // A count that sizes storage: not negative, and no more things than the
    // lines left can hold when each takes `linesper` lines.
    std::int64_t nextcount(std::size_t linesper = 1) {
        const std::int64_t n = nextwhole();
        if (n < 0) mismatch();
        fits(n, lines_.linesleft() / linesper);
        return n;
    }
    // A count that may also be below 1 for "none".
    std::int64_t nextcountornone(std::size_t linesper = 1) {
        const std::int64_t n = nextwhole();
        if (n >= 1) fits(n, lines_.linesleft() / linesper);
        return n;
    }
    // The count of a per-item section.
    std::int64_t itemcount() {
        if (rules_.lenient) return nextcount();
        const std::int64_t n = nextwhole();
        if (n != h_.modeltypes.bound()) mismatch();
        return n;
    }
    // The largest category of the thresholds and anchors: no top category above it.
    std::int64_t largestcategory() {
        const std::int64_t m = nextwhole();
        if (m < 0 || m > kLargestCategory) mismatch();
        for (std::int64_t i = 1; i <= h_.tops.bound(); ++i)
            if (h_.tops[i] > m) mismatch();
        return m;
    }
    // The comma line "a,b,c" of a bin: a the line's number, b and c those
    // behind the first and the second comma, 0 where a comma is missing.
    void commaline(double& a, double& b, double& c) {
        next();
        if (!rules_.single) {
            bool beyond = false;
            const CommaValues v = commavalues(line_, &beyond);
            if (beyond) mismatch();
            a = v.first;
            b = v.second;
            c = v.third;
            return;
        }
        a = value();
        const std::size_t first = line_.find(',');
        const std::size_t second = first == std::string::npos ? first : line_.find(',', first + 1);
        b = first == std::string::npos ? 0.0 : leadingnumber(line_.substr(first + 1));
        c = second == std::string::npos ? 0.0 : leadingnumber(line_.substr(second + 1));
        if (!usable(b, false) || !usable(c, false)) mismatch();
    }
    // A header number the axes are built from: none beyond what they can count.
    double headermeasure() {
        next();
        const double v = parse(line_);
        if (!headerfits(v)) mismatch();
        return v;
    }

    // A row's (measure, count) pairs, from the current line up to a line
    // that begins with "*"; more pairs than counted is a mismatch.
    void pairrow(Grid<double>& measures, Grid<double>& counts, std::int64_t row, std::int64_t pairs) {
        for (std::int64_t k = 1; !begins(sections::kListEnd); ++k) {
            if (k > pairs) mismatch();
            measures.set(row, k, value());
            counts.set(row, k, nextvalue());
            next();
        }
    }

    void header();
    void models();
    bool difficulties();
    void itemsections();
    void middle();
    void testcurves();
    void categorylabels();
    void empiricalicc();
    void categorycounts();
    void optioncounts();
    void tail();
    void testrandomness();
    void difclasses();
    void difrows();
    void uniformdif();

    LineSource& lines_;
    const ReadRules& rules_;
    Handover& h_;
    std::string line_;
    std::string marker_;
    std::vector<double> discrimination_;  // per item, from 1
};

void Reader::header() {
    // The header lines have no marker of their own.
    marker_ = "header";
    h_.usermean = headermeasure();
    h_.userscale = headermeasure();
    next();
    bool beyond = false;
    const double exponent = parse(line_, &beyond);
    h_.largestexponent = beyond ? std::numeric_limits<double>::infinity() : exponent;
    next();
    h_.byitem = line_;
    for (double* x : {&h_.relativelow, &h_.relativehigh, &h_.absolutelow, &h_.absolutehigh}) *x = headermeasure();
    h_.reached = Reached::header;
}

void Reader::models() {
    marker(sections::kModels, Reached::models);
    const std::int64_t n = nextwhole();
    if (n < (rules_.lenient ? 0 : 1)) mismatch();
    fits(n, lines_.linesleft());
    h_.modeltypes.resize(n);
    discrimination_.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (std::int64_t i = 1; i <= n; ++i) {
        // A count model's discrimination follows its type after a comma;
        // without one it is 1. Other models keep none.
        next();
        double discrimination = 1;
        bool hasdiscrimination = false;
        if (rules_.single) {
            h_.modeltypes.set(i, whole(line_));
            const std::size_t comma = line_.find(',');
            if (comma != std::string::npos) {
                discrimination = leadingnumber(line_.substr(comma + 1));
                hasdiscrimination = true;
            }
        } else {
            bool beyond = false;
            const CommaValues v = commavalues(line_, &beyond);
            if (beyond) mismatch();
            h_.modeltypes.set(i, wholepart(v.first));
            discrimination = v.hassecond ? v.second : 1.0;
        }
        if (graphmodel::countmodel(graphmodel::modeltype(h_.modeltypes[i]))) {
            if (hasdiscrimination && !usable(discrimination, false)) mismatch();
            discrimination_[static_cast<std::size_t>(i)] = discrimination;
        }
    }
}

// The difficulties; false when the file ends right after their marker.
bool Reader::difficulties() {
    marker(sections::kDifficulties, Reached::difficulties);
    if (atend()) {
        h_.difficulties.resize(0);
        return false;
    }
    // One difficulty per item under either rule, or every later line is
    // read in the wrong place.
    const std::int64_t n = nextwhole();
    if (n != h_.modeltypes.bound()) mismatch();
    h_.difficulties.resize(n);
    for (std::int64_t i = 1; i <= n; ++i) h_.difficulties.set(i, nextvalue());
    return true;
}

// From the top categories to the descriptions.
void Reader::itemsections() {
    marker(sections::kTopCategories, Reached::topcategories);
    {
        const std::int64_t n = nextwhole();
        if (n != h_.modeltypes.bound())
            throw Stopped{{ReadStop::Kind::itemcounts, marker_, line_, h_.modeltypes.bound(), n}};
        h_.tops.resize(n);
        for (std::int64_t i = 1; i <= n; ++i) {
            const std::int64_t top = nextwhole();
            if (top < 0 || (rules_.lenient && top > kLargestCategory)) mismatch();
            h_.tops.set(i, top);
        }
    }
    marker(sections::kThresholds, Reached::thresholds);
    {
        const std::int64_t n = itemcount();
        const std::int64_t m = largestcategory();
        h_.largestcategory = m;
        h_.thresholds.resize(n, m);
        h_.labels.resize(n, m);
        for (std::int64_t i = 1; i <= n; ++i) {
            // Category 0 keeps the count models' discrimination.
            if (static_cast<std::size_t>(i) < discrimination_.size())
                h_.thresholds.set(i, 0, discrimination_[static_cast<std::size_t>(i)]);
            for (std::int64_t k = 1; k <= h_.tops[i]; ++k) h_.thresholds.set(i, k, nextvalue());
        }
    }
    marker(sections::kAnchors, Reached::anchors);
    {
        const std::int64_t n = itemcount();
        const std::int64_t m = largestcategory();
        h_.anchors.resize(n, m);
        for (std::int64_t i = 1; i <= n; ++i)
            for (std::int64_t k = 1; k <= h_.tops[i]; ++k) h_.anchors.set(i, k, nextwhole());
    }
    marker(sections::kCategoryOrder, Reached::categoryorder);
    {
        const std::int64_t n = itemcount();
        h_.bottoms.resize(n);
        for (std::int64_t i = 1; i <= n; ++i) h_.bottoms.set(i, nextwhole());
    }
    marker(sections::kDescriptions, Reached::descriptions);
    {
        const std::int64_t n = itemcount();
        h_.descriptions.resize(n);
        for (std::int64_t i = 1; i <= n; ++i) {
            next();
            h_.descriptions.set(i, shownlabel(line_));
        }
    }
}

void Reader::testcurves() {
    const std::int64_t p = nextcount(3);
    h_.testpointcount = p;
    if (p == 0) return;
    h_.testpoints.resize(p, 3);
    for (std::int64_t row = 1; row <= p; ++row)
        for (std::int64_t column = 1; column <= 3; ++column) h_.testpoints.set(row, column, nextvalue());
}

void Reader::categorylabels() {
    marker(sections::kCategoryLabels, Reached::categorylabels);
    for (std::int64_t i = 1; i <= h_.labels.rows(); ++i)
        for (std::int64_t k = 0; k <= h_.tops[i]; ++k) {
            next();
            h_.labels.set(i, k, line_);
        }
}

// Each item's bins up to a line that is exactly "*".
void Reader::empiricalicc() {
    const std::int64_t bins = rules_.lenient ? nextcountornone(3) : nextcount(3);
    const std::int64_t items = h_.tops.bound();
    h_.iccbincount = bins;
    h_.iccbins.assign(static_cast<std::size_t>(std::max<std::int64_t>(items, 0)) + 1, {});
    if (bins < 1) {
        h_.binsread = true;
        // The writer still ends each item's empty list with "*".
        marker_ = sections::kEmpiricalEnd;
        next();
        for (std::int64_t i = 1; (!rules_.lenient || i <= items) && line_ == sections::kListEnd; ++i) next();
        if (!begins(sections::kEmpiricalEnd)) mismatch();
        h_.reached = Reached::empiricalend;
        return;
    }
    for (std::int64_t i = 1; i <= items; ++i) {
        std::vector<IccBin>& own = h_.iccbins[static_cast<std::size_t>(i)];
        next();
        while (line_ != sections::kListEnd) {
            if (!rules_.lenient && static_cast<std::int64_t>(own.size()) >= bins) mismatch();
            IccBin bin;
            bin.x = value();
            bin.observed = nextvalue();
            bin.count = nextvalue();
            own.push_back(bin);
            if (bin.count > 0) commaline(own.back().first, own.back().second, own.back().third);
            next();
        }
    }
    h_.binsread = true;
    marker(sections::kEmpiricalEnd, Reached::empiricalend);
}

void Reader::categorycounts() {
    const std::int64_t pairs = nextcount(2);
    const std::int64_t rows = nextcount();
    h_.categoryrowcount = rows;
    next();  // read and not used
    h_.categorymeasures.resize(rows, pairs);
    h_.categorycounts.resize(rows, pairs);
    for (std::int64_t r = 1; r <= rows; ++r) {
        next();
        pairrow(h_.categorymeasures, h_.categorycounts, r, pairs);
    }
}

void Reader::optioncounts() {
    const std::int64_t pairs = rules_.lenient ? nextcountornone(2) : nextcount();
    h_.optionpaircount = pairs;
    if (pairs >= 1) {
        const std::int64_t rows = nextcount();
        const std::int64_t blocks = nextcount();
        next();
        const std::string codesline = line_;
        const std::int64_t codes = whole(codesline);
        std::int64_t width = 0;
        if (rules_.lenient) {
            width = nextwhole();
            if (width < 0) mismatch();
        } else {
            width = nextcount();
        }
        // A code field of `width` characters per code: no more codes than
        // the code line and the rest of the file could hold.
        next();
        if (codes < 0) mismatch(rules_.lenient ? line_ : codesline);
        fits(codes, line_.size() + lines_.linesleft());
        h_.optioncodecount = codes;
        h_.optioncodewidth = width;
        h_.optioncodeline = line_;
        h_.optionblocks.resize(rows);
        h_.optionmeasures.resize(blocks, pairs);
        h_.optioncounts.resize(blocks, pairs);
        std::int64_t block = 0;
        for (std::int64_t r = 1; r <= rows; ++r) {
            next();
            if (begins(sections::kListEnd)) {
                h_.optionblocks.set(r, 0);
                continue;
            }
            if (++block > blocks) mismatch();
            h_.optionblocks.set(r, block);
            pairrow(h_.optionmeasures, h_.optioncounts, block, pairs);
        }
    }
    marker(sections::kTestRandomness, Reached::testrandomness);
}

// Bins up to the line that holds a "*".
void Reader::testrandomness() {
    const std::int64_t bins = rules_.lenient ? nextcountornone(3) : nextcount();
    h_.randomnesscount = bins;
    for (List<double>* t :
         {&h_.randomnessx, &h_.randomnesscounts, &h_.randomnessfirst, &h_.randomnesssecond, &h_.randomnessthird})
        t->resize(bins);
    if (bins < 1) {
        marker(sections::kRandomnessEnd, Reached::randomnessend);
        return;
    }
    next();
    for (std::int64_t b = 1; line_.find('*') == std::string::npos; ++b) {
        if (b > bins) mismatch();
        h_.randomnessx.set(b, value());
        h_.randomnessread = b;
        h_.randomnesscounts.set(b, nextvalue());
        double first = 0, second = 0, third = 0;
        commaline(first, second, third);
        h_.randomnessfirst.set(b, first);
        h_.randomnesssecond.set(b, second);
        h_.randomnessthird.set(b, third);
        next();
    }
}

// The class lines and the title.
void Reader::difclasses() {
    std::int64_t d = 0;
    if (rules_.lenient) {
        d = nextwhole();
        h_.difclasscount = d;
        if (d < 1) return;
        fits(d, lines_.linesleft());
    } else {
        d = nextcount();
        h_.difclasscount = d;
        if (d < 1) return;
    }
    h_.difclasslines.resize(d);
    for (std::int64_t c = 1; c <= d; ++c) {
        next();
        h_.difclasslines.set(c, line_);
    }
    next();
    h_.diftitle = line_;
}

// Rows of item, class, bin, count and score, tab-separated.
void Reader::difrows() {
    const std::int64_t n = nextcount();
    h_.difbinlow = nextvalue();
    h_.difbinwidth = nextvalue();
    h_.difrowcount = n;
    const std::int64_t items = rules_.lenient ? h_.modeltypes.bound() : h_.difficulties.bound();
    for (std::int64_t r = 1; r <= n; ++r) {
        next();
        std::string fields[5];
        std::size_t start = 0;
        for (int f = 0; f < 4; ++f) {
            const std::size_t tab = line_.find('\t', start);
            if (tab == std::string::npos) mismatch();
            fields[f] = line_.substr(start, tab - start);
            start = tab + 1;
        }
        fields[4] = line_.substr(start);
        // Item and class are checked before the other fields are read.
        std::int64_t v[5] = {};
        for (int f = 0; f < 5; ++f) {
            v[f] = rules_.single ? whole(fields[f], line_) : wholepart(value(fields[f]));
            if (f == 1 && (v[0] < 1 || v[0] > items || v[1] < 1 || v[1] > *h_.difclasscount)) mismatch();
        }
        h_.difrows.push_back({v[0], v[1], v[2], v[3], v[4]});
    }
}

void Reader::uniformdif() {
    const std::int64_t items = h_.difficulties.bound();
    const std::int64_t classes = std::max<std::int64_t>(h_.difclasscount.value_or(0), 0);
    h_.uniformdif.resize(items, classes);
    for (std::int64_t i = 1; i <= items; ++i)
        for (std::int64_t d = 1; d <= classes; ++d) {
            if (atend()) return;
            h_.uniformdif.set(i, d, nextvalue());
        }
    marker(sections::kDifEnd, Reached::difend);
}

void Reader::read() {
    header();
    models();
    if (difficulties()) middle();
    tail();
}

// From the top categories to the option frequencies; the file may end after
// the category or the option frequencies' marker.
void Reader::middle() {
    itemsections();
    marker(sections::kTestCurves, Reached::testcurves);
    if (atend()) {
        h_.testcurvesmissing = true;
        marker(sections::kCategoryCounts, Reached::categorycounts);  // meets the end of the file
    }
    testcurves();
    categorylabels();
    marker(sections::kEmpiricalIcc, Reached::empiricalicc);
    if (atend()) marker(sections::kCategoryCounts, Reached::categorycounts);
    empiricalicc();
    marker(sections::kCategoryCounts, Reached::categorycounts);
    if (atend()) return;
    categorycounts();
    marker(sections::kOptionCounts, Reached::optioncounts);
    if (atend()) return;
    optioncounts();
}

// From the test randomness on; the file may end before each section.
void Reader::tail() {
    h_.tail = true;
    if (atend()) return;
    testrandomness();
    if (atend()) return;
    marker(sections::kDifClasses, Reached::difclasses);
    if (atend()) return;
    difclasses();
    marker(sections::kDifBins, Reached::difbins);
    if (h_.difclasscount.value_or(0) > 0) difrows();
    marker(sections::kUniformDif, Reached::uniformdif);
    if (!rules_.uniformdif || atend()) return;
    uniformdif();
}

}  // namespace

std::optional<ReadStop> readhandover(LineSource& lines, const ReadRules& rules, Handover& h) {
    try {
        Reader(lines, rules, h).read();
    } catch (const Stopped& stopped) {
        return stopped.stop;
    }
    return std::nullopt;
}

}  // namespace kelvor::graphs
